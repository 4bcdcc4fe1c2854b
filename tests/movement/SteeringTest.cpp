// Weaving into the recorded gaps, easing speed, and leaning while strafing.
#include "movement/Steering.h"

#include <gtest/gtest.h>

#include "movement/Tilter.h"
#include "support/TestRoad.h"
#include "support/TestWorld.h"
#include "track/ObstacleSpawner.h"

namespace {

using engine::SceneObject;
using game::Steering;
using testing_support::TestWorld;

class SteeringTest : public ::testing::Test {
 protected:
  TestWorld world{1.0f / 64.0f};  // exact in binary
  game::ObstacleSpawner* spawner = nullptr;
  game::PathFollower* follower = nullptr;
  Steering* steering = nullptr;
  SceneObject* lane = nullptr;

  void SetUp() override {
    engine::RoadPath& road = testing_support::MakeLoopRoad(world.scene(), 500.0f);
    world.Spawn("spawner", [&](SceneObject& o) { spawner = &o.AddComponent<game::ObstacleSpawner>(); });
    world.Spawn("vehicle", [&](SceneObject& o) {
      follower = &o.AddComponent<game::PathFollower>([&](game::PathFollower& f) {
        f.Path = road;
        f.MovementSpeed = 10.0f;
        f.DistanceTravelled = 20.0f;
      });
      lane = &o.scene().CreateObject("Lane", &o.transform());
      lane->transform().SetLocalPosition({3.0f, 0.5f, 2.0f});  // authored with a z offset
      steering = &o.AddComponent<Steering>([&](Steering& s) { s.LocalTrans = *lane; });
    });
  }
};

TEST_F(SteeringTest, ARowAtTheVehiclesDistanceGivesAFifthOfASecondManeuver) {
  follower->SetEnabled(false);  // hold the distance where the row is
  spawner->AddRow({{-4.0f, 20.0f}});
  steering->StartDodging();
  world.Step(12);  // 0.1875 s
  EXPECT_GT(lane->transform().LocalPosition().x, -4.0f);
  world.Step(1);  // 0.203 s: the maneuver has ended on its lane
  EXPECT_EQ(lane->transform().LocalPosition().x, -4.0f);
  EXPECT_EQ(lane->transform().LocalPosition().y, 0.5f);
  EXPECT_EQ(lane->transform().LocalPosition().z, 0.0f) << "a maneuver forces local z to 0";
}

TEST_F(SteeringTest, AVehicleThatSpeedsUpOnTheWayIsStillInTheGapWhenItReachesTheRow) {
  spawner->AddRow({{-2.0f, 40.0f}});  // planned for two seconds at 10
  steering->StartDodging();
  world.Step(32);
  follower->MovementSpeed = 40.0f;  // a rush: the row is now about a third of a second away
  while (follower->DistanceTravelled < 40.0f) world.Step();
  EXPECT_NEAR(lane->transform().LocalPosition().x, -2.0f, 0.02f);
}

TEST_F(SteeringTest, ARowAheadIsReachedAsTheVehicleReachesIt) {
  spawner->AddRow({{2.0f, 40.0f}});  // 20 units ahead at 10 units a second: two seconds
  steering->StartDodging();
  world.Step(64);
  EXPECT_NEAR(lane->transform().LocalPosition().x, 2.5f, 0.05f) << "half way in time, half way across";
  world.Step(64);
  EXPECT_NEAR(follower->DistanceTravelled, 40.0f, 0.2f);
  EXPECT_NEAR(lane->transform().LocalPosition().x, 2.0f, 0.02f);
}

TEST_F(SteeringTest, AStandingVehicleWaitsForARowAheadAndTakesARowAtItsDistanceInAFifthOfASecond) {
  follower->MovementSpeed = 0.0f;  // parked: no division by its speed
  spawner->AddRow({{-4.0f, 40.0f}});
  steering->StartDodging();
  world.Step(64);
  EXPECT_EQ(lane->transform().LocalPosition().x, 3.0f) << "it never gets to the row, so it does not move over";
  spawner->AddRow({{1.0f, 20.0f}});
  follower->DistanceTravelled = 20.0f;
  lane->transform().SetLocalPosition({3.0f, 0.5f, 0.0f});
  steering->StartDodging();
  world.Step(13);
  EXPECT_EQ(lane->transform().LocalPosition().x, 1.0f);
}

TEST_F(SteeringTest, WithNoRowsVehiclesDriftToTheCentreAndStay) {
  steering->StartDodging();
  world.Step(30);
  EXPECT_EQ(lane->transform().LocalPosition().x, 0.0f);
  world.Step(30);
  EXPECT_EQ(lane->transform().LocalPosition().x, 0.0f);
}

TEST_F(SteeringTest, ASpeedChangeEndsExactlyOnItsTargetAndANewOneReplacesIt) {
  steering->EaseCurve = engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 0.97f);  // never quite reaches 1
  steering->ChangeSpeed(20.0f, 15.0f, 2.0f);
  EXPECT_EQ(follower->MovementSpeed, 20.0f) << "the first step starts from startSpeed";
  world.Step(128);
  EXPECT_GT(follower->MovementSpeed, 15.0f);
  world.Step(1);
  EXPECT_EQ(follower->MovementSpeed, 15.0f);

  steering->ChangeSpeed(30.0f, 40.0f, 1.0f);
  world.Step(10);
  steering->ChangeSpeed(5.0f, 6.0f, 0.0f);  // zero duration: at once, the first one stopped
  EXPECT_EQ(follower->MovementSpeed, 6.0f);
  world.Step(70);
  EXPECT_EQ(follower->MovementSpeed, 6.0f);
}

class TilterTest : public ::testing::Test {
 protected:
  TestWorld world;
  game::Tilter* tilter = nullptr;
  SceneObject* model = nullptr;
  SceneObject* lane = nullptr;
  void SetUp() override {
    lane = &world.Spawn("Lane", [&](SceneObject& o) {
      model = &o.scene().CreateObject("Model", &o.transform());
      tilter = &o.AddComponent<game::Tilter>([&](game::Tilter& t) { t.BikerTransform = *model; });
    });
    world.Step();
  }
  void StrafeBy(float dx, int ticks) {
    for (int i = 0; i < ticks; ++i) {
      engine::Vector3 p = lane->transform().LocalPosition();
      lane->transform().SetLocalPosition({p.x + dx, p.y, p.z});
      world.Step();
    }
  }
};

TEST_F(TilterTest, MovingRightFasterThanATenthPerTickLeansLeftAndTurnsRight) {
  // Exactly 0.1 a tick, each way: no movement as far as leaning goes.
  for (int i = 0; i < 6; ++i) StrafeBy(i % 2 == 0 ? 0.1f : -0.1f, 1);
  EXPECT_FALSE(tilter->IsStrafing());
  EXPECT_EQ(tilter->CurrentTilt(), 0.0f);
  StrafeBy(0.2f, 40);
  EXPECT_TRUE(tilter->IsStrafing());
  EXPECT_NEAR(tilter->CurrentTilt(), -15.0f, 1e-4f);
  EXPECT_NEAR(tilter->CurrentRotation(), 10.0f, 1e-4f);
  const engine::Vector3 euler = model->transform().LocalEulerAngles();
  EXPECT_NEAR(euler.y, 10.0f, 1e-3f);
  EXPECT_NEAR(euler.z, 345.0f, 1e-3f);
  StrafeBy(-0.5f, 1);  // the other way at once: still the old lean until it slows down
  EXPECT_NEAR(tilter->CurrentTilt(), -15.0f, 1e-4f);
  StrafeBy(0.0f, 70);
  EXPECT_FALSE(tilter->IsStrafing());
  EXPECT_NEAR(tilter->CurrentTilt(), 0.0f, 1e-4f);
}

}  // namespace
