// Timed routines: when they run, how they stop, and that stopping from inside is safe.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Time.h"
#include "platform/base/Log.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

namespace {

using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::Time;
using engine::WaitRealSeconds;
using engine::WaitSeconds;
using testing_support::TestWorld;

class RoutineHost : public engine::Behaviour {
 public:
  std::vector<uint64_t> steps;  // frame of each step
  RoutineHandle self;
  bool started = false;

  void Mark() { steps.push_back(Time::FrameCount()); }

  Routine EveryFrame() {
    for (;;) {
      Mark();
      co_await NextFrame{};
    }
  }
  Routine Wait(float seconds) {
    Mark();
    co_await WaitSeconds{seconds};
    Mark();
  }
  Routine WaitReal(float seconds) {
    Mark();
    co_await WaitRealSeconds{seconds};
    Mark();
  }
  // Stops itself in its second step, then goes on to its next suspension point.
  Routine StopSelf([[maybe_unused]] std::shared_ptr<int> alive) {  // held by the frame
    Mark();
    co_await NextFrame{};
    StopRoutine(self);
    Mark();  // still runs: the frame lives until the next suspension
    co_await NextFrame{};
    Mark();  // never
  }
  Routine DeactivateSelf() {
    co_await NextFrame{};
    sceneObject().SetActive(false);
    Mark();
    co_await NextFrame{};
    Mark();  // never
  }
  Routine DestroySelf() {
    co_await NextFrame{};
    scene().Destroy(sceneObject());
    Mark();
    co_await NextFrame{};
    Mark();  // never
  }
  Routine StopAllThenRestart() {
    co_await NextFrame{};
    StopAllRoutines();
    StartRoutine(EveryFrame());
  }
  Routine StartDuringPass() {
    co_await NextFrame{};
    StartRoutine(Wait(0.0f));
  }

  // Notes "tag@frame" on every step, then waits a frame, no scaled time or no real time.
  enum class Kind { Frame, Scaled, Real };
  std::vector<std::string> journal;
  void Note(const char* tag) { journal.push_back(std::string(tag) + "@" + std::to_string(Time::FrameCount())); }
  Routine Tagged(const char* tag, Kind kind) {
    for (;;) {
      Note(tag);
      if (kind == Kind::Frame) co_await NextFrame{};
      if (kind == Kind::Scaled) co_await WaitSeconds{0.0f};
      if (kind == Kind::Real) co_await WaitRealSeconds{0.0f};
    }
  }
  Routine StopNext(RoutineHandle* first, RoutineHandle* second) {
    Note("stopper");
    co_await NextFrame{};
    Note("stopper");
    StopRoutine(*first);
    StopRoutine(*second);
  }
};

// Starts a tagged routine on the host from its tick, in one given frame.
class LateStarter : public engine::Behaviour {
 public:
  RoutineHost* host = nullptr;
  uint64_t frame = 0;
  void Tick() override {
    if (Time::FrameCount() == frame) host->StartRoutine(host->Tagged("late", RoutineHost::Kind::Frame));
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  TestWorld world;
  RoutineHost* host = nullptr;
  void SetUp() override {
    world.Spawn("host", [this](engine::SceneObject& o) { host = &o.AddComponent<RoutineHost>(); });
  }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndNextFrameResumesInTheNextPass) {
  world.Step();  // frame 1
  host->StartRoutine(host->EveryFrame());
  EXPECT_EQ(host->steps, (std::vector<uint64_t>{1}));
  world.Step(2);
  EXPECT_EQ(host->steps, (std::vector<uint64_t>{1, 2, 3}));
}

TEST_F(RoutineTest, WaitsAreDeadlinesOnScaledOrRealTime) {
  // At 60 fps a wait of 0 still waits a frame, and 0.05 s is reached on the third frame.
  host->StartRoutine(host->Wait(0.0f));
  world.Step();
  EXPECT_EQ(host->steps, (std::vector<uint64_t>{0, 1}));
  host->steps.clear();
  host->StartRoutine(host->Wait(0.05f));
  world.Step(4);
  EXPECT_EQ(host->steps, (std::vector<uint64_t>{1, 4}));

  host->steps.clear();
  Time::SetTimeScale(0.0f);
  host->StartRoutine(host->Wait(0.1f));
  host->StartRoutine(host->WaitReal(0.1f));
  world.Step(30);
  EXPECT_EQ(host->steps, (std::vector<uint64_t>{5, 5, 11}));  // only the real-time wait ran out
  Time::SetTimeScale(1.0f);
  world.Step(7);
  EXPECT_EQ(host->steps.size(), 4u);
}

TEST_F(RoutineTest, PassFollowsStartOrderAcrossWaitsStopsAndLateStarts) {
  using Kind = RoutineHost::Kind;
  RoutineHandle a, d;
  a = host->StartRoutine(host->Tagged("a", Kind::Frame));
  host->StartRoutine(host->StopNext(&a, &d));  // in frame 1: stops a (already run) and d (not yet)
  RoutineHandle b = host->StartRoutine(host->Tagged("b", Kind::Scaled));
  host->StartRoutine(host->Tagged("c", Kind::Real));
  d = host->StartRoutine(host->Tagged("d", Kind::Frame));
  world.Spawn("late", [this](engine::SceneObject& o) {
    auto& late = o.AddComponent<LateStarter>();
    late.host = host;
    late.frame = 2;
  });
  world.Step(3);
  EXPECT_EQ(host->journal, (std::vector<std::string>{"a@0", "stopper@0", "b@0", "c@0", "d@0",  //
                                                     "a@1", "stopper@1", "b@1", "c@1",         //
                                                     "late@2", "b@2", "c@2",                   //
                                                     "b@3", "c@3", "late@3"}));
  // The ended routines have left the list; the handle still names b, not what took its place.
  host->journal.clear();
  host->StopRoutine(b);
  world.Step();
  EXPECT_EQ(host->journal, (std::vector<std::string>{"c@4", "late@4"}));
  EXPECT_FALSE(host->IsRoutineRunning(a));
  EXPECT_FALSE(host->IsRoutineRunning(b));
  EXPECT_FALSE(host->IsRoutineRunning(d));
  EXPECT_EQ(world.world.Routines().ActiveCount(), 2u);
}

TEST_F(RoutineTest, RoutineStartedDuringThePassWaitsForTheNextFrame) {
  host->StartRoutine(host->StartDuringPass());
  world.Step();  // the pass starts Wait(0): first step now
  EXPECT_EQ(host->steps, (std::vector<uint64_t>{1}));
  world.Step();
  EXPECT_EQ(host->steps, (std::vector<uint64_t>{1, 2}));
}

TEST_F(RoutineTest, StoppingFromInsideIsSafeAndFinal) {
  auto alive = std::make_shared<int>(1);
  host->self = host->StartRoutine(host->StopSelf(alive));
  EXPECT_EQ(alive.use_count(), 2);
  world.Step(3);
  EXPECT_EQ(host->steps, (std::vector<uint64_t>{0, 1}));
  EXPECT_EQ(alive.use_count(), 1) << "the stopped routine's frame was destroyed";
  EXPECT_FALSE(host->IsRoutineRunning(host->self));
  host->StopRoutine(host->self);  // an ended routine: nothing happens
  host->StopRoutine(RoutineHandle{});
}

TEST_F(RoutineTest, DeactivatingOrDestroyingItsObjectStopsTheRoutine) {
  host->StartRoutine(host->DeactivateSelf());
  world.Step(3);
  EXPECT_EQ(host->steps, (std::vector<uint64_t>{1}));
  EXPECT_EQ(world.world.Routines().ActiveCount(), 0u);
  EXPECT_FALSE(host->StartRoutine(host->EveryFrame())) << "nothing starts on an inactive object";

  host->sceneObject().SetActive(true);
  host->steps.clear();
  engine::Ref<RoutineHost> ref(host);
  host->StartRoutine(host->DestroySelf());
  world.Step(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.world.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutines) {
  host->StartRoutine(host->EveryFrame());
  host->SetEnabled(false);
  world.Step(2);
  EXPECT_EQ(host->steps.size(), 3u);
}

TEST_F(RoutineTest, RoutinesStartedAfterStopAllSurviveIt) {
  host->StartRoutine(host->EveryFrame());
  host->StartRoutine(host->StopAllThenRestart());
  world.Step();  // frame 1: EveryFrame steps, then StopAll kills it and starts a new one
  EXPECT_EQ(host->steps, (std::vector<uint64_t>{0, 1, 1}));
  world.Step(2);
  EXPECT_EQ(host->steps, (std::vector<uint64_t>{0, 1, 1, 2, 3}));
  EXPECT_EQ(world.world.Routines().ActiveCount(), 1u);
}

TEST_F(RoutineTest, ThrowingRoutineEndsWithAnError) {
  struct Thrower : engine::Behaviour {
    Routine Boom() {
      co_await NextFrame{};
      throw std::runtime_error("bad data");
    }
  };
  auto& t = host->sceneObject().AddComponent<Thrower>();
  engine::LogCapture log;
  t.StartRoutine(t.Boom());
  world.Step(2);
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_NE(log.Messages(engine::LogLevel::Error)[0].find("bad data"), std::string::npos);
  EXPECT_EQ(world.world.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, RoutinesThatEndAndStartAgainAllocateNothingOnceWarm) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under AddressSanitizer coroutine frames bypass the pool";
#endif
  struct Churn : engine::Behaviour {
    int ended = 0;
    Routine Short(int frames) {
      for (int i = 0; i < frames; ++i) co_await NextFrame{};
      ++ended;
    }
    // A frame of another size class: the buffer lives across the wait.
    Routine Large() {
      volatile char buffer[300];
      buffer[0] = 1;
      co_await WaitSeconds{0.02f};
      ended += buffer[0];
    }
  };
  auto& churn = host->sceneObject().AddComponent<Churn>();
  auto frame = [&](int i) {
    churn.StartRoutine(churn.Short(1 + i % 3));
    churn.StartRoutine(churn.Large());
    world.Step();
  };
  for (int i = 0; i < 30; ++i) frame(i);
  const uint64_t before = bench_support::AllocationCount();
  const int endedBefore = churn.ended;
  for (int i = 0; i < 100; ++i) frame(i);
  EXPECT_EQ(bench_support::AllocationCount() - before, 0u);
  EXPECT_EQ(churn.ended - endedBefore, 200);
}

}  // namespace
