#pragma once
// Timed routines: C++20 coroutines that run across frames on a component.
//
//   engine::Routine DoBlink(int times) {
//     for (int i = 0; i < times; ++i) { Toggle(); co_await engine::WaitSeconds{0.5f}; }
//   }
//   _blink = StartRoutine(DoBlink(3));
//
// Lifetime rules: the first step runs inside `StartRoutine`. A routine ends when its body returns,
// when it is stopped (by handle, by `StopAllRoutines`, or by deactivating or destroying its object).
// A routine may stop itself or deactivate or destroy its own object and go on to its next
// suspension point; its frame is destroyed there, never while it runs. Waits are deadlines checked
// in the frame's routine pass: `NextFrame` is the next frame's pass, `WaitSeconds{s}` the first pass
// (from the next frame on) whose scaled time has reached now + s, `WaitRealSeconds` the same on
// real time. Coroutine frames come from a pool, so a steady game allocates nothing for them.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>  // libc++ before 14 (the browser build's) has only this one
#endif
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/base/Time.h"

namespace engine {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

class Component;
class RoutineScheduler;

struct NextFrame {};
struct WaitSeconds {
  float seconds = 0.0f;
};
struct WaitRealSeconds {
  float seconds = 0.0f;
};

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  // Which clock a wait's deadline is on.
  enum class WaitClock : uint8_t { Scaled, Real };

  struct promise_type {
    // The wait it is suspended on: a deadline on one clock (minus infinity for NextFrame). The
    // scheduler copies it into its own list after each step, so a pass reads no frame to decide.
    double deadline = 0.0;
    WaitClock clock = WaitClock::Scaled;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    coro::suspend_always await_transform(NextFrame) {
      deadline = -std::numeric_limits<double>::infinity();
      clock = WaitClock::Scaled;
      return {};
    }
    coro::suspend_always await_transform(WaitSeconds w) {
      deadline = Time::ScaledTime() + static_cast<double>(w.seconds);
      clock = WaitClock::Scaled;
      return {};
    }
    coro::suspend_always await_transform(WaitRealSeconds w) {
      deadline = Time::UnscaledTime() + static_cast<double>(w.seconds);
      clock = WaitClock::Real;
      return {};
    }

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool IsEmpty() const { return !handle_; }

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : handle_(h) {}
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  Handle handle_;
};

// Names one started routine. Stopping through a handle whose routine has ended does nothing.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit operator bool() const { return index_ != 0; }
  bool operator==(const RoutineHandle&) const = default;

 private:
  friend class RoutineScheduler;
  RoutineHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

// Runs every timed routine of a world, in start order. Components reach it through StartRoutine.
class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(Component& owner);
  bool IsRunning(RoutineHandle handle) const;  // started and not yet ended
  // The frame's routine pass: resumes those whose wait is over, in start order.
  void ResumeDue();
  void StopEverything();
  size_t ActiveCount() const { return active_; }

 private:
  // A routine's place in the pass and its state there. Kept apart from the blocks: the pass reads
  // these in order and touches nothing else but the frames it resumes.
  enum class State : uint8_t { Waiting, Running, StopRequested, Ended };
  struct Entry {
    Routine::Handle handle;
    double deadline;  // on `clock`; minus infinity for a frame wait
    uint32_t block;   // its control block
    Routine::WaitClock clock;
    State state;
  };
  // What a RoutineHandle names: stays valid (by generation) after the routine has ended.
  struct Block {
    Component* owner = nullptr;
    uint32_t generation = 1;
    uint32_t entry = 0;  // its place in order_
    uint32_t prevOfOwner = 0;
    uint32_t nextOfOwner = 0;
    bool inUse = false;
  };

  static bool IsDue(const Entry& e, const double* clocks) { return clocks[static_cast<size_t>(e.clock)] >= e.deadline; }
  void Step(uint32_t entry);
  void Finish(uint32_t index);
  void Compact();
  uint32_t Acquire();
  void Link(uint32_t index, Component& owner);
  void Unlink(uint32_t index);

  std::vector<Block> blocks_;
  std::vector<uint32_t> free_;
  std::vector<Entry> order_;  // start order; ended routines leave holes until the next compaction
  size_t holes_ = 0;
  size_t active_ = 0;
  // Routines from order_[startedThisFrame_] on were started in frame startFrame_.
  uint64_t startFrame_ = std::numeric_limits<uint64_t>::max();
  size_t startedThisFrame_ = 0;
};

}  // namespace engine
