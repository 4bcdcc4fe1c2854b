// The frame's order and the first-frame rules that every component leans on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace {

using engine::NextFrame;
using engine::Routine;
using engine::Time;
using testing_support::TestWorld;

// Records lifecycle calls in one global journal and compares it with the expected order.
// Components write through Note, which adds the current frame number, so an entry such as
// "a.tick@2" shows both the order and the frame of a call. Tests spawn objects, step the world by
// whole frames and read the journal, which must be cleared between tests because it outlives each
// world. Frame 0 stands for the time before the first step.
std::vector<std::string> frameJournal;

void Note(const std::string& what) { frameJournal.push_back(what + "@" + std::to_string(Time::FrameCount())); }

// Notes each lifecycle call under its Label. Set the Label in the AddComponent callback when
// OnCreate and OnEnable should already use it.
class FrameRecorder : public engine::Behaviour {
 public:
  std::string Label = "r";
  bool StartRoutineOnFirstFrame = false;

  void OnCreate() override { Note(Label + ".create"); }
  void OnEnable() override { Note(Label + ".enable"); }
  void OnFirstFrame() override {
    Note(Label + ".first");
    if (StartRoutineOnFirstFrame) StartRoutine(Resume());
  }
  void PhysicsStep() override { Note(Label + ".physics"); }
  void Tick() override { Note(Label + ".tick"); }
  void OnDisable() override { Note(Label + ".disable"); }
  void OnDestroy() override { Note(Label + ".destroy"); }

  // Waits before its first note, so a routine started in frame 1 first writes in frame 2. The loop
  // has no end of its own.
  Routine Resume() {
    for (;;) {
      co_await NextFrame{};
      Note(Label + ".routine");
    }
  }
};

// Makes a new recorder from inside its own tick, once.
class Spawner : public engine::Behaviour {
 public:
  bool Done = false;
  void Tick() override {
    // Without this guard each tick would add another object and the journal would keep growing.
    if (Done) return;
    Done = true;
    Note("spawner.tick");
    // The new object is created and enabled by the time the spawner's frame ends, but its first
    // frame waits for the next one.
    scene().Build([this] {
      scene().CreateObject("late").AddComponent<FrameRecorder>([](FrameRecorder& r) { r.Label = "late"; });
    });
  }
};

class FrameTest : public ::testing::Test {
 protected:
  // The journal is global, so entries from an earlier test would otherwise break the exact
  // comparisons.
  void SetUp() override { frameJournal.clear(); }
  TestWorld world{0.02f};  // one physics step per frame
};

TEST_F(FrameTest, FirstFrameThenPhysicsThenTicksThenRoutines) {
  world.Spawn("a", [](engine::SceneObject& o) {
    o.AddComponent<FrameRecorder>([](FrameRecorder& r) {
      r.Label = "a";
      r.StartRoutineOnFirstFrame = true;
    });
  });
  // Creation and enabling happen during Spawn itself, before any step, hence frame 0.
  EXPECT_EQ(frameJournal, (std::vector<std::string>{"a.create@0", "a.enable@0"}));
  world.Step(2);
  EXPECT_EQ(frameJournal, (std::vector<std::string>{"a.create@0", "a.enable@0", "a.first@1", "a.physics@1", "a.tick@1",
                                                    "a.physics@2", "a.tick@2", "a.routine@2"}));
}

TEST_F(FrameTest, ObjectMadeDuringTicksStartsNextFrame) {
  world.Spawn("spawner", [](engine::SceneObject& o) { o.AddComponent<Spawner>(); });
  world.Step(2);
  // There is no "late.physics@1" or "late.tick@1": an object made during the ticks must not join
  // the frame halfway.
  EXPECT_EQ(frameJournal, (std::vector<std::string>{"spawner.tick@1", "late.create@1", "late.enable@1", "late.first@2",
                                                    "late.physics@2", "late.tick@2"}));
}

TEST_F(FrameTest, DisabledComponentWaitsForItsFirstFrame) {
  FrameRecorder* r = nullptr;
  world.Spawn("a", [&](engine::SceneObject& o) { r = &o.AddComponent<FrameRecorder>(); });
  // Switched off before any step, so OnFirstFrame is still owed and has to survive two frames
  // unspent.
  r->SetEnabled(false);
  world.Step(2);
  EXPECT_EQ(std::count(frameJournal.begin(), frameJournal.end(), "r.first@1"), 0);
  r->SetEnabled(true);
  world.Step();
  // The owed first frame and the first tick both come in frame 3, the first one after enabling.
  EXPECT_NE(std::find(frameJournal.begin(), frameJournal.end(), "r.first@3"), frameJournal.end());
  EXPECT_NE(std::find(frameJournal.begin(), frameJournal.end(), "r.tick@3"), frameJournal.end());
}

// A sleeping behaviour is skipped by the ticks but keeps its place: woken by one that ticks
// before it, it ticks in the same frame; by one after it, in the next, as polling would.
TEST_F(FrameTest, SleepingBehaviourSkipsTicksUntilWokenOrEnabledAgain) {
  // Wakes its target in exactly one frame. The default of 0 never matches, as ticks begin in frame
  // 1, so an unset Waker does nothing.
  struct Waker : engine::Behaviour {
    engine::Behaviour* Target = nullptr;
    uint64_t WakeAtFrame = 0;
    void Tick() override {
      if (Time::FrameCount() == WakeAtFrame) Target->Wake();
    }
  };
  FrameRecorder* r = nullptr;
  Waker* before = nullptr;
  Waker* after = nullptr;
  world.Spawn("a", [&](engine::SceneObject& o) {
    // The order of these three calls matters: components tick in the order they were added, which
    // puts one waker ahead of the recorder and one behind it.
    before = &o.AddComponent<Waker>();
    r = &o.AddComponent<FrameRecorder>();
    after = &o.AddComponent<Waker>();
  });
  before->Target = after->Target = r;
  // Keeps only the tick entries, so creation, physics and enable notes do not disturb the
  // comparisons below.
  auto ticks = [] {
    std::vector<std::string> out;
    for (const std::string& s : frameJournal) {
      if (s.find(".tick@") != std::string::npos) out.push_back(s);
    }
    return out;
  };
  world.Step();  // frame 1 ticks
  r->Sleep();
  EXPECT_TRUE(r->Asleep());
  EXPECT_TRUE(r->IsActiveAndEnabled()) << "asleep is still enabled";
  before->WakeAtFrame = 4;
  world.Step(3);  // frames 2 and 3 skip it; the waker ahead wakes it in time for frame 4
  EXPECT_EQ(ticks(), (std::vector<std::string>{"r.tick@1", "r.tick@4"}));
  r->Sleep();
  after->WakeAtFrame = 6;
  world.Step(2);  // woken in frame 6 after its turn: it ticks from frame 7
  // Frame 5 is slept through, and in frame 6 the wake comes after the recorder's turn, so frame 4
  // is still its latest tick.
  EXPECT_EQ(ticks().back(), "r.tick@4");
  world.Step();
  EXPECT_EQ(ticks().back(), "r.tick@7");
  r->Sleep();
  // Turning the component off and on clears the sleep without a call to Wake.
  r->SetEnabled(false);
  r->SetEnabled(true);
  EXPECT_FALSE(r->Asleep()) << "switched on again, it ticks again";
  world.Step();
  EXPECT_EQ(ticks().back(), "r.tick@8");
  r->Sleep();
  world.Step();
  EXPECT_EQ(ticks().back(), "r.tick@8") << "asleep, frame 9 passes it by";
}

TEST_F(FrameTest, TemplateFieldsAreSetBeforeCreationAndCallsFollowHierarchy) {
  // Copies Value during OnCreate, which shows whether the field was set before the hook ran.
  struct Probe : engine::Behaviour {
    int Value = 0;
    int SeenAtCreate = -1;
    void OnCreate() override {
      SeenAtCreate = Value;
      Note(sceneObject().Name + ".create");
    }
  };
  engine::Template templ{"root", [](engine::SceneObject& root) {
                           auto& child = root.scene().CreateObject("child", &root.transform());
                           // Value is assigned after AddComponent returns and OnCreate still sees
                           // it, because the hooks wait until the whole template is built.
                           child.AddComponent<Probe>().Value = 7;
                           root.AddComponent<Probe>().Value = 3;
                         }};
  engine::SceneObject& made = world.scene().Instantiate(templ);
  EXPECT_EQ(made.GetComponent<Probe>()->SeenAtCreate, 3);
  EXPECT_EQ(made.transform().Child(0).sceneObject().GetComponent<Probe>()->SeenAtCreate, 7);
  // The root is created first although the child's component was added before it: the order
  // follows the hierarchy, not the calls in the template.
  EXPECT_EQ(frameJournal, (std::vector<std::string>{"root.create@0", "child.create@0"}));
}

TEST_F(FrameTest, InactiveObjectIsCreatedWhenFirstActivated) {
  engine::SceneObject& o = world.Spawn("a", [](engine::SceneObject& obj) {
    obj.AddComponent<FrameRecorder>();
    // Made inactive while still being built, so not even OnCreate runs after Spawn.
    obj.SetActive(false);
  });
  world.Step();
  EXPECT_TRUE(frameJournal.empty());
  o.SetActive(true);
  // Both hooks run inside SetActive, without waiting for a step; the frame number is 1 because one
  // frame has already passed.
  EXPECT_EQ(frameJournal, (std::vector<std::string>{"r.create@1", "r.enable@1"}));
  o.SetActive(false);
  EXPECT_EQ(frameJournal.back(), "r.disable@1");
}

TEST_F(FrameTest, TimeScaleScalesFrameTimeButNotRealTime) {
  Time::SetTimeScale(0.5f);
  world.Step();
  // 0.02 seconds of real time at half speed give 0.01 of scaled time.
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.01f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.02f);
  Time::SetTimeScale(0.0f);
  world.Step(3);
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
  // The three frames at scale 0 add nothing here, while unscaled time reaches 4 * 0.02 = 0.08 and
  // the frame count still goes up.
  EXPECT_NEAR(Time::ScaledTime(), 0.01, 1e-9);
  EXPECT_NEAR(Time::UnscaledTime(), 0.08, 1e-6);
  EXPECT_EQ(Time::FrameCount(), 4u);
  Time::SetTimeScale(1.0f);
  world.SetFrameTime(2.0f);  // a long stall is capped
  world.Step();
  EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime);
  // The cap on steps keeps one slow frame from causing a long run of physics that would make the
  // next frame slow as well.
  EXPECT_LE(world.world.PhysicsStepsLastFrame(), engine::World::kMaxPhysicsStepsPerFrame);
}

TEST_F(FrameTest, PhysicsStepsFollowScaledTime) {
  world.Spawn("a", [](engine::SceneObject& o) { o.AddComponent<FrameRecorder>(); });
  // A frame is now shorter than a physics step of 0.02, so some frames run none: six frames last
  // 0.1 seconds and hold five steps. The remainder has to carry over between frames for the total
  // to reach 50.
  world.SetFrameTime(1.0f / 60.0f);
  world.Step(60);  // one second: 50 fixed steps
  // rfind with position 0 tests for a prefix, so entries count whatever their frame number.
  EXPECT_EQ(std::count_if(frameJournal.begin(), frameJournal.end(),
                          [](const std::string& s) { return s.rfind("r.physics", 0) == 0; }),
            50);
  frameJournal.clear();
  // With time stopped nothing builds up towards the next step, so physics stands still while
  // frames go on.
  Time::SetTimeScale(0.0f);
  world.Step(10);
  EXPECT_EQ(std::count_if(frameJournal.begin(), frameJournal.end(),
                          [](const std::string& s) { return s.rfind("r.physics", 0) == 0; }),
            0);
}

}  // namespace
