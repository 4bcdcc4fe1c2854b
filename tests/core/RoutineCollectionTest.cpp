// The ready-made delayed, next-but-one-frame and repeated calls.
#include "core/RoutineCollection.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Time.h"
#include "support/TestWorld.h"

namespace {

using engine::Time;
using game::RoutineCollection;
using testing_support::TestWorld;

// Starts a routine from its own tick on a chosen frame, and records the frames of each call.
class CollectionHost : public engine::Behaviour {
 public:
  // Compared for equality in Tick, so the routine starts on that one frame and is not started
  // again later.
  uint64_t StartOnFrame = 0;
  // When empty, Tick starts nothing. Otherwise it receives the recording callback and returns the
  // routine to run.
  std::function<engine::Routine(RoutineCollection::Callback)> Make;
  std::vector<uint64_t> calls;
  engine::RoutineHandle handle;

  RoutineCollection::Callback Record() {
    // The callback captures this host, so it must not be called after the host is gone.
    return [this] { calls.push_back(Time::FrameCount()); };
  }
  // Public so that a test can start the routine by hand, outside any frame. The handle is kept for
  // asking later whether the routine still runs.
  void Start() { handle = StartRoutine(Make(Record())); }
  void Tick() override {
    if (Make && Time::FrameCount() == StartOnFrame) Start();
  }
};

class RoutineCollectionTest : public ::testing::Test {
 protected:
  CollectionHost& MakeHost(std::function<engine::Routine(RoutineCollection::Callback)> make, uint64_t startOnFrame) {
    CollectionHost* h = nullptr;
    world.Spawn("host", [&](engine::SceneObject& o) {
      h = &o.AddComponent<CollectionHost>([&](CollectionHost& host) {
        // Moved out of the parameter, which is fine because the setup callback runs once for each
        // host.
        host.Make = std::move(make);
        host.StartOnFrame = startOnFrame;
      });
    });
    return *h;
  }
  TestWorld world;  // 60 frames a second
};

TEST_F(RoutineCollectionTest, DelayFrameStartedInFrameNCallsInFrameNPlus2) {
  CollectionHost& h = MakeHost([](auto cb) { return RoutineCollection::DelayFrame(cb); }, 3);
  // Ten frames leave room for a wrong second call, which would show up as an extra entry after 5.
  world.Step(10);
  EXPECT_EQ(h.calls, (std::vector<uint64_t>{5}));
}

TEST_F(RoutineCollectionTest, DelayByCountsFrameTime) {
  struct Case {
    float delay;
    uint64_t expected;  // started from the tick of frame 2
  };
  const float frame = world.FrameTime();
  // Zero and negative delays call in the starting frame, 2. One frame's worth gives 3, and 0.5 s
  // at 60 frames a second is 30 frames, giving 32.
  for (Case c : {Case{0.0f, 2}, Case{-1.0f, 2}, Case{frame, 3}, Case{0.5f, 32}}) {
    SCOPED_TRACE(c.delay);
    // A world for each case, so that the frame numbers in the table hold for all of them.
    TestWorld fresh;
    CollectionHost* h = nullptr;
    fresh.Spawn("host", [&](engine::SceneObject& o) {
      h = &o.AddComponent<CollectionHost>([&](CollectionHost& host) {
        host.Make = [d = c.delay](auto cb) { return RoutineCollection::DelayBy(d, cb); };
        host.StartOnFrame = 2;
      });
    });
    fresh.Step(60);
    EXPECT_EQ(h->calls, (std::vector<uint64_t>{c.expected}));
  }
}

TEST_F(RoutineCollectionTest, DelayByZeroCallsInsideTheStartCall) {
  CollectionHost& h = MakeHost([](auto cb) { return RoutineCollection::DelayBy(0.0f, cb); }, 0);
  // No Step has run, so the single call can only have come from inside StartRoutine itself.
  h.Start();
  EXPECT_EQ(h.calls.size(), 1u);
  RoutineCollection::Callback none;
  h.StartRoutine(RoutineCollection::DelayBy(0.0f, none));  // no callback: nothing to call, no crash
}

TEST_F(RoutineCollectionTest, NothingAdvancesWhilePausedAndItContinuesAfter) {
  CollectionHost& delay = MakeHost([](auto cb) { return RoutineCollection::DelayBy(0.25f, cb); }, 1);
  CollectionHost& repeat = MakeHost([](auto cb) { return RoutineCollection::Repeat(0.25f, cb, 0.0f); }, 1);
  // Both routines start in frame 1 and need 0.25 s, or 15 frames. Five steps take them only 4
  // frames in, so both are still waiting when time stops.
  world.Step(5);
  Time::SetTimeScale(0.0f);
  world.Step(100);
  EXPECT_TRUE(delay.calls.empty());
  EXPECT_TRUE(repeat.calls.empty());
  Time::SetTimeScale(1.0f);
  // About 11 more frames finish the first wait. The repeat's second call would need 30 unpaused
  // frames and only 24 have passed, so exactly one is expected.
  world.Step(20);
  EXPECT_EQ(delay.calls.size(), 1u);
  EXPECT_EQ(repeat.calls.size(), 1u);
}

TEST_F(RoutineCollectionTest, DeactivatingTheHostCancelsTheCall) {
  CollectionHost& h = MakeHost([](auto cb) { return RoutineCollection::DelayBy(0.1f, cb); }, 1);
  // The 0.1 s delay takes 6 frames from frame 1, so the host is switched off while the call is
  // still pending.
  world.Step(2);
  h.sceneObject().SetActive(false);
  world.Step(30);
  h.sceneObject().SetActive(true);
  // Long enough for the rest of the delay to run out if the routine had merely been suspended. The
  // start frame is past, so Tick does not launch a new one.
  world.Step(30);
  EXPECT_TRUE(h.calls.empty());
}

TEST_F(RoutineCollectionTest, RepeatKeepsAFixedPeriodWithoutSpread) {
  world.SetFrameTime(1.0f / 16.0f);  // exact in binary, so four frames make 0.25 s
  CollectionHost& h = MakeHost([](auto cb) { return RoutineCollection::Repeat(0.25f, cb, 0.0f); }, 1);
  world.Step(13);
  // Started in frame 1, the first call comes a full period later, in frame 5, and not at once.
  EXPECT_EQ(h.calls, (std::vector<uint64_t>{5, 9, 13}));
}

TEST_F(RoutineCollectionTest, RepeatDrawsEachPeriodWithinItsRange) {
  world.SetFrameTime(0.01f);
  // A period of 0.5 with spread 0.2 covers 0.3 to 0.7 s, the same range as the pair below, so both
  // hosts share the same limits.
  CollectionHost& spread = MakeHost([](auto cb) { return RoutineCollection::Repeat(0.5f, cb, 0.2f); }, 1);
  CollectionHost& range = MakeHost([](auto cb) { return RoutineCollection::Repeat(std::pair{0.3f, 0.7f}, cb); }, 1);
  world.Step(2000);
  for (CollectionHost* h : {&spread, &range}) {
    // Even at the longest period 2000 frames hold about 28 calls, so more than 20 does not depend
    // on luck.
    ASSERT_GT(h->calls.size(), 20u);
    uint64_t shortest = 1000, longest = 0;
    for (size_t i = 1; i < h->calls.size(); ++i) {
      shortest = std::min(shortest, h->calls[i] - h->calls[i - 1]);
      longest = std::max(longest, h->calls[i] - h->calls[i - 1]);
    }
    EXPECT_GE(shortest, 30u);
    // 0.7 s is 70 frames of 0.01 s; the extra one allows for rounding in the summed frame time.
    EXPECT_LE(longest, 71u);
    EXPECT_LT(shortest + 10, longest) << "the period is drawn anew each cycle";
  }
}

TEST_F(RoutineCollectionTest, RepeatWithoutACallbackOrWithAZeroPeriodKeepsTheFrameGoing) {
  CollectionHost& quiet = MakeHost([](auto) { return RoutineCollection::Repeat(0.1f, nullptr, 0.0f); }, 1);
  CollectionHost& zero = MakeHost([](auto cb) { return RoutineCollection::Repeat(0.0f, cb, 0.0f); }, 1);
  world.Step(10);
  EXPECT_TRUE(quiet.IsRoutineRunning(quiet.handle));
  // The start is in frame 1 and the calls come in frames 2 to 10, so even a zero period waits one
  // frame before its first call.
  EXPECT_EQ(zero.calls.size(), 9u) << "a zero period calls once a frame instead of hanging";
}

}  // namespace
