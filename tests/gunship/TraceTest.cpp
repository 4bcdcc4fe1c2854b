// The tracer's flight: its speed on game time, holding at the end, and restarting.
#include "gunship/Trace.h"

#include <gtest/gtest.h>

#include "platform/base/Time.h"
#include "platform/base/Log.h"
#include "support/CheckReports.h"
#include "support/TestWorld.h"

namespace {

using engine::ParticleEffect;
using engine::Vector3;
using game::Trace;
using testing_support::TestWorld;

// Flies a tracer between two points and reads its position after a known number of frames, each a
// sixtieth of a second. Play itself makes the first move, so a flight has covered one step more
// than the frames stepped since. At 40 units per second a step is about 0.667 units at normal game
// speed, and the expected positions follow from that count.
class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Spawn("tracer", [&](engine::SceneObject& o) {
      effect = &o.AddComponent<ParticleEffect>([](ParticleEffect& p) { p.PlayOnEnable = false; });
      trace = &o.AddComponent<Trace>();
    });
    world.Step();
  }
  Vector3 At() const { return trace->transform().Position(); }

  TestWorld world;
  ParticleEffect* effect = nullptr;
  Trace* trace = nullptr;
};

TEST_F(TraceTest, CoversFortyUnitsPerSecondOfGameTimeAndStandsStillWhenPaused) {
  // The path is long enough that the tracer is still flying when the test ends, about 0.7 + 40 +
  // 20 = 60.7 units along.
  trace->Play({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 200.0f});
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_EQ(At().x, 0.0f);
  const float start = At().z;  // the first step moves at once
  EXPECT_NEAR(start, 40.0f / 60.0f, 1e-4f);
  world.Step(60);
  EXPECT_NEAR(At().z - start, 40.0f, 1e-3f);

  engine::Time::SetTimeScale(0.0f);
  const Vector3 paused = At();
  world.Step(60);
  EXPECT_EQ(At(), paused);
  engine::Time::SetTimeScale(0.5f);
  world.Step(60);
  EXPECT_NEAR(At().z - paused.z, 20.0f, 1e-3f);
}

TEST_F(TraceTest, HoldsAtTheEndUntilTheNextShotWhichStartsAFreshFlight) {
  trace->Play({1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 2.0f});
  // The third step reaches 2 units; eleven steps without a stop would end at about 7.3.
  world.Step(10);
  EXPECT_EQ(At(), (Vector3{1.0f, 0.0f, 2.0f})) << "no overshoot";
  world.Step(30);
  EXPECT_EQ(At(), (Vector3{1.0f, 0.0f, 2.0f}));

  trace->Play({5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 100.0f});
  world.Step(30);
  EXPECT_EQ(At().x, 5.0f) << "the old flight no longer pulls it";
  // One step in Play and 30 after it, about 20.7 units.
  EXPECT_NEAR(At().z, 31.0f * 40.0f / 60.0f, 1e-3f);
}

TEST(TraceSetupTest, ATracerWithoutAnEffectIsCheckedAtLoadAndStillFlies) {
  TestWorld world;
  engine::LogCapture log;
  Trace* trace = nullptr;
  world.Spawn("bare", [&](engine::SceneObject& o) { trace = &o.AddComponent<Trace>(); });
  EXPECT_EQ(testing_support::CheckReports(trace->sceneObject()),
            std::vector<std::string>{"Trace.ParticleEffect is not on its object"});
  EXPECT_TRUE(log.Entries().empty());
  world.Step();
  trace->Play({0, 0, 0}, {10, 0, 0});
  // Seven steps cover about 4.7 of the 10 units, so it is still in flight.
  world.Step(6);
  EXPECT_NEAR(trace->transform().Position().x, 7.0f * 40.0f / 60.0f, 1e-3f);
}

}  // namespace
