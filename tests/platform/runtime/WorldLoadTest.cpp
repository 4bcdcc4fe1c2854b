// Loading a scene from inside a frame: it waits for the end of the frame instead of freeing the
// running scene under its caller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/World.h"
#include "platform/base/Log.h"
#include "platform/base/LogCapture.h"
#include "support/TestWorld.h"

namespace {

using engine::NextFrame;
using engine::Ref;
using engine::Routine;
using engine::SceneObject;
using testing_support::TestWorld;

struct Loads {
  int nextBuilds = 0;
  std::vector<std::string> seen;  // the scene name right after the call, then the caller's name
  engine::Scene::Builder Next() {
    return [this](engine::Scene& s) {
      ++nextBuilds;
      s.CreateObject("fresh");
    };
  }
};

// Asks for the next scene from its tick or from a routine, then keeps using itself, the way a
// button's handler or a level-end routine does.
class Loader : public engine::Behaviour {
 public:
  Loads* loads = nullptr;
  bool fromRoutine = false;
  bool asked = false;

  void Tick() override {
    if (fromRoutine || asked) return;
    asked = true;
    Ask();
  }
  void OnFirstFrame() override {
    if (fromRoutine) StartRoutine(AskLater());
  }

 private:
  void Ask() {
    engine::Scene& running = engine::World::Current().LoadScene("Next", loads->Next());
    loads->seen.push_back(running.Name());
    loads->seen.push_back(sceneObject().Name);  // reads this object: it must still be there
  }
  Routine AskLater() {
    co_await NextFrame{};
    Ask();
    co_await NextFrame{};  // the routine goes on to its next suspension point
    loads->seen.push_back("never");
  }
};

TEST(WorldLoadTest, LoadFromATickOrARoutineWaitsForTheEndOfTheFrame) {
  for (const bool fromRoutine : {false, true}) {
    SCOPED_TRACE(fromRoutine ? "from a routine" : "from a tick");
    TestWorld world;
    Loads loads;
    Loader* loader = nullptr;
    world.Spawn("loader", [&](SceneObject& o) {
      loader = &o.AddComponent<Loader>([&](Loader& l) {
        l.loads = &loads;
        l.fromRoutine = fromRoutine;
      });
    });
    Ref<SceneObject> old(&loader->sceneObject());
    engine::LogCapture capture;
    for (int i = 0; i < 5 && loads.nextBuilds == 0; ++i) {
      world.Step();
      if (loads.nextBuilds == 0) {
        ASSERT_TRUE(old);
        EXPECT_EQ(world.world.ActiveScene().Name(), "Test");
      }
    }
    ASSERT_EQ(loads.nextBuilds, 1);
    EXPECT_EQ(loads.seen, (std::vector<std::string>{"Test", "loader"}))
        << "the call returns the scene still running, and its caller is still there";
    EXPECT_FALSE(old) << "the old scene's objects are gone once the frame has ended";
    EXPECT_EQ(world.world.ActiveScene().Name(), "Next");
    EXPECT_NE(world.world.ActiveScene().Find("fresh"), nullptr);
    EXPECT_FALSE(world.world.LoadPending());
    world.Step(3);
    EXPECT_EQ(loads.nextBuilds, 1) << "loaded once";
    EXPECT_TRUE(capture.Entries().empty());
  }
}

TEST(WorldLoadTest, LoadFromABuilderRunsAfterThatLoadAndARunawayChainStops) {
  TestWorld world;
  Loads loads;
  // The first builder asks for the next scene while it is still building.
  world.world.LoadScene("First", [&](engine::Scene& s) {
    s.CreateObject("first");
    engine::Scene& running = engine::World::Current().LoadScene("Next", loads.Next());
    EXPECT_EQ(&running, &s) << "the scene being built is still the active one";
  });
  EXPECT_EQ(loads.nextBuilds, 1);
  EXPECT_EQ(world.world.ActiveScene().Name(), "Next");
  EXPECT_EQ(world.world.ActiveScene().Find("first"), nullptr);

  // A builder that always asks for itself again is stopped with an error, not left looping.
  int builds = 0;
  std::function<void(engine::Scene&)> again = [&](engine::Scene&) {
    ++builds;
    engine::World::Current().LoadScene("Again", again);
  };
  engine::LogCapture capture;
  world.world.LoadScene("Again", again);
  EXPECT_EQ(builds, 17);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
  EXPECT_FALSE(world.world.LoadPending());
  world.Step();
  EXPECT_EQ(builds, 17);
}

}  // namespace
