#include "platform/runtime/Routine.h"

#include <exception>
#include <new>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"
#include "platform/base/Log.h"

namespace engine {
namespace {

// Size-classed free lists for coroutine frames, refilled a slab at a time: frames of a class sit
// side by side on whole cache lines, in the order they were made. Under AddressSanitizer the pool
// steps aside so that a use of a destroyed frame is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif

class FramePool {
 public:
  static constexpr std::size_t kGranule = 64;  // a cache line
  static constexpr std::size_t kClasses = 64;  // pooled up to 4 KiB
  static constexpr std::size_t kSlabBytes = 8192;

  void* Allocate(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (!kPoolFrames || c >= kClasses) return ::operator new(size);
    if (!heads_[c]) Refill(c);
    FreeNode* n = heads_[c];
    heads_[c] = n->next;
    return n;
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

  // Slabs are kept for the life of the process, like every frame handed back to the pool.
  void Refill(std::size_t c) {
    const std::size_t frameBytes = (c + 1) * kGranule;
    const std::size_t frames = frameBytes >= kSlabBytes ? 1 : kSlabBytes / frameBytes;
    const std::size_t slabBytes = frames * frameBytes;
    auto* slab = static_cast<char*>(::operator new(slabBytes, std::align_val_t(kGranule)));
    for (std::size_t i = frames; i-- > 0;) {  // lowest address first out
      auto* n = reinterpret_cast<FreeNode*>(slab + i * frameBytes);
      n->next = heads_[c];
      heads_[c] = n;
    }
  }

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

RoutineScheduler::RoutineScheduler() {
  // Room for a busy stage's routines, so that routines ending and starting grow no list.
  constexpr size_t kRoom = 1024;
  blocks_.reserve(kRoom);
  free_.reserve(kRoom);
  order_.reserve(kRoom);
  blocks_.emplace_back();  // block 0 is the empty handle
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

// Inlined into the pass: it runs once per routine per frame.
[[gnu::always_inline]] inline void RoutineScheduler::Step(uint32_t entry) {
  // `order_` may grow while the routine runs (it can start others), so re-index after resume.
  Routine::Handle h = order_[entry].handle;
  order_[entry].state = State::Running;
  h.resume();
  Entry& e = order_[entry];
  if (e.state == State::StopRequested || h.done()) {
    Finish(e.block);
    return;
  }
  const Routine::promise_type& p = h.promise();
  e.state = State::Waiting;
  e.deadline = p.deadline;
  e.clock = p.clock;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (routine.IsEmpty() || !owner.IsAlive() || !owner.sceneObject().ActiveInHierarchy()) return {};
  uint32_t index = Acquire();
  Link(index, owner);
  const auto entry = static_cast<uint32_t>(order_.size());
  if (const uint64_t frame = Time::FrameCount(); startFrame_ != frame) {
    startFrame_ = frame;
    startedThisFrame_ = entry;
  }
  blocks_[index].entry = entry;
  order_.push_back({routine.Release(), 0.0, index, Routine::WaitClock::Scaled, State::Waiting});
  RoutineHandle handle(index, blocks_[index].generation);
  Step(entry);
  return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (handle.index_ == 0 || handle.index_ >= blocks_.size()) return;
  const Block& b = blocks_[handle.index_];
  if (!b.inUse || b.generation != handle.generation_) return;
  Entry& e = order_[b.entry];
  if (e.state == State::Running) {
    e.state = State::StopRequested;  // whoever resumed it destroys the frame once it suspends
  } else if (e.state == State::Waiting) {
    Finish(handle.index_);
  }
}

void RoutineScheduler::StopAll(Component& owner) {
  // Destroying a frame runs its destructors, which may start or stop other routines of this
  // owner, so walk the list afresh after each routine finished. A running routine is only marked.
  for (;;) {
    uint32_t index = owner.routineHead_;
    while (index != 0 && order_[blocks_[index].entry].state != State::Waiting) {
      Entry& e = order_[blocks_[index].entry];
      if (e.state == State::Running) e.state = State::StopRequested;
      index = blocks_[index].nextOfOwner;
    }
    if (index == 0) return;
    Finish(index);
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (handle.index_ == 0 || handle.index_ >= blocks_.size()) return false;
  const Block& b = blocks_[handle.index_];
  return b.inUse && b.generation == handle.generation_ && order_[b.entry].state != State::StopRequested;
}

void RoutineScheduler::ResumeDue() {
  // Routines started in this frame (before the pass or during it) wait for the next frame's pass:
  // they were appended from `startedThisFrame_` on. Ended ones are holes whose deadline is never
  // reached, so the walk needs no other check.
  const uint64_t frame = Time::FrameCount();
  const size_t count = startFrame_ == frame ? startedThisFrame_ : order_.size();
  const double clocks[] = {Time::ScaledTime(), Time::UnscaledTime()};
  for (size_t i = 0; i < count; ++i) {
    if (IsDue(order_[i], clocks)) Step(static_cast<uint32_t>(i));
  }
  if (holes_ != 0) Compact();
  // Everything there now has had its turn in this frame.
  startFrame_ = frame;
  startedThisFrame_ = 0;
}

void RoutineScheduler::StopEverything() {
  for (uint32_t i = 1; i < blocks_.size(); ++i) {
    if (blocks_[i].inUse && order_[blocks_[i].entry].state == State::Waiting) Finish(i);
  }
  if (active_ == 0) {
    order_.clear();
    holes_ = 0;
    startedThisFrame_ = 0;
  }
}

void RoutineScheduler::Finish(uint32_t index) {
  Block& b = blocks_[index];
  Entry& e = order_[b.entry];
  Routine::Handle h = e.handle;
  e.handle = {};
  e.state = State::Ended;
  e.deadline = std::numeric_limits<double>::infinity();
  ++holes_;
  Unlink(index);
  b.inUse = false;
  if (++b.generation == 0) b.generation = 1;
  free_.push_back(index);
  --active_;
  if (h) h.destroy();  // last: destroying the frame may run destructors that start or stop routines
}

void RoutineScheduler::Compact() {
  // Stable, so the start order holds; only the entries that move tell their blocks.
  size_t kept = 0;
  for (size_t i = 0; i < order_.size(); ++i) {
    const Entry& e = order_[i];
    if (e.state == State::Ended) continue;
    if (kept != i) {
      order_[kept] = e;
      blocks_[e.block].entry = static_cast<uint32_t>(kept);
    }
    ++kept;
  }
  order_.resize(kept);
  holes_ = 0;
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
