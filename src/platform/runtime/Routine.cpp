#include "platform/runtime/Routine.h"

#include <exception>
#include <new>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Time.h"
#include "platform/services/Log.h"

namespace engine {
namespace {

// Size-classed free lists for coroutine frames. Under AddressSanitizer the pool steps aside so
// that a use of a destroyed frame is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif

class FramePool {
 public:
  static constexpr std::size_t kGranule = 64;
  static constexpr std::size_t kClasses = 64;  // pooled up to 4 KiB

  void* Allocate(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (!kPoolFrames || c >= kClasses) return ::operator new(size);
    if (FreeNode* n = heads_[c]) {
      heads_[c] = n->next;
      return n;
    }
    return ::operator new((c + 1) * kGranule);
  }

  void Release(void* p, std::size_t size) {
    std::size_t c = ClassOf(size);
    if (!kPoolFrames || c >= kClasses) {
      ::operator delete(p);
      return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = heads_[c];
    heads_[c] = n;
  }

 private:
  struct FreeNode {
    FreeNode* next;
  };
  static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }
  FreeNode* heads_[kClasses] = {};
};

FramePool& framePool() {
  static FramePool* pool = new FramePool();  // frames may be released during static destruction
  return *pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return framePool().Allocate(size); }
void Routine::promise_type::operator delete(void* p, std::size_t size) { framePool().Release(p, size); }

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A timed routine stopped on an exception: ") + e.what());
  } catch (...) {
    Log::Error("A timed routine stopped on an exception");
  }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = WaitKind::Frame;
  resumeFrame = Time::FrameCount() + 1;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  wait = WaitKind::Scaled;
  resumeFrame = Time::FrameCount() + 1;
  deadline = Time::ScaledTime() + static_cast<double>(w.seconds);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
  wait = WaitKind::Real;
  resumeFrame = Time::FrameCount() + 1;
  deadline = Time::UnscaledTime() + static_cast<double>(w.seconds);
  return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineScheduler::RoutineScheduler() { blocks_.emplace_back(); }  // block 0 is the empty handle

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (routine.IsEmpty() || !owner.IsAlive() || !owner.sceneObject().ActiveInHierarchy()) return {};
  uint32_t index = Acquire();
  Block& b = blocks_[index];
  b.handle = routine.Release();
  Link(index, owner);
  order_.push_back({index, b.generation});
  RoutineHandle handle(index, b.generation);
  Step(index);
  return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (handle.index_ == 0 || handle.index_ >= blocks_.size()) return;
  Block& b = blocks_[handle.index_];
  if (!b.inUse || b.generation != handle.generation_) return;
  if (b.running) {
    b.stopRequested = true;
  } else {
    Finish(handle.index_);
  }
}

void RoutineScheduler::StopAll(Component& owner) {
  // Destroying a frame runs its destructors, which may start or stop other routines of this
  // owner, so walk the list afresh after each routine finished. A running routine is only marked.
  for (;;) {
    uint32_t index = owner.routineHead_;
    while (index != 0 && blocks_[index].running) {
      blocks_[index].stopRequested = true;
      index = blocks_[index].nextOfOwner;
    }
    if (index == 0) return;
    Finish(index);
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (handle.index_ == 0 || handle.index_ >= blocks_.size()) return false;
  const Block& b = blocks_[handle.index_];
  return b.inUse && b.generation == handle.generation_ && !b.stopRequested;
}

bool RoutineScheduler::IsDue(const Routine::promise_type& p) const {
  if (Time::FrameCount() < p.resumeFrame) return false;
  switch (p.wait) {
    case Routine::WaitKind::Scaled: return Time::ScaledTime() >= p.deadline;
    case Routine::WaitKind::Real: return Time::UnscaledTime() >= p.deadline;
    default: return true;
  }
}

void RoutineScheduler::ResumeDue() {
  // Routines started during this pass are appended beyond `count` and wait for the next frame.
  const size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    const Entry e = order_[i];
    const Block& b = blocks_[e.index];
    if (!b.inUse || b.generation != e.generation) continue;
    if (IsDue(b.handle.promise())) Step(e.index);
  }
  size_t kept = 0;
  for (size_t i = 0; i < order_.size(); ++i) {
    const Entry e = order_[i];
    const Block& b = blocks_[e.index];
    if (b.inUse && b.generation == e.generation) order_[kept++] = e;
  }
  order_.resize(kept);
}

void RoutineScheduler::StopEverything() {
  for (uint32_t i = 1; i < blocks_.size(); ++i) {
    if (blocks_[i].inUse && !blocks_[i].running) Finish(i);
  }
  order_.clear();
}

void RoutineScheduler::Step(uint32_t index) {
  // `blocks_` may grow while the routine runs (it can start others), so re-index after resume.
  Routine::Handle h = blocks_[index].handle;
  blocks_[index].running = true;
  h.promise().wait = Routine::WaitKind::None;
  h.resume();
  Block& b = blocks_[index];
  b.running = false;
  if (h.done() || b.stopRequested) Finish(index);
}

void RoutineScheduler::Finish(uint32_t index) {
  Block& b = blocks_[index];
  Routine::Handle h = b.handle;
  Unlink(index);
  b.handle = {};
  b.inUse = false;
  b.running = false;
  b.stopRequested = false;
  if (++b.generation == 0) b.generation = 1;
  free_.push_back(index);
  --active_;
  if (h) h.destroy();  // last: destroying the frame may run destructors that start or stop routines
}

uint32_t RoutineScheduler::Acquire() {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(blocks_.size());
    blocks_.emplace_back();
  }
  blocks_[index].inUse = true;
  ++active_;
  return index;
}

void RoutineScheduler::Link(uint32_t index, Component& owner) {
  Block& b = blocks_[index];
  b.owner = &owner;
  b.prevOfOwner = 0;
  b.nextOfOwner = owner.routineHead_;
  if (owner.routineHead_ != 0) blocks_[owner.routineHead_].prevOfOwner = index;
  owner.routineHead_ = index;
}

void RoutineScheduler::Unlink(uint32_t index) {
  Block& b = blocks_[index];
  if (!b.owner) return;
  if (b.prevOfOwner != 0) {
    blocks_[b.prevOfOwner].nextOfOwner = b.nextOfOwner;
  } else {
    b.owner->routineHead_ = b.nextOfOwner;
  }
  if (b.nextOfOwner != 0) blocks_[b.nextOfOwner].prevOfOwner = b.prevOfOwner;
  b.owner = nullptr;
  b.prevOfOwner = b.nextOfOwner = 0;
}

}  // namespace engine
