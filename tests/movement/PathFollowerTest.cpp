// Moving along the road by distance, and the shared player distance and speed.
#include "movement/PathFollower.h"

#include <gtest/gtest.h>

#include "platform/base/Time.h"
#include "platform/math/MathTestUtil.h"
#include "support/TestRoad.h"
#include "support/TestWorld.h"

namespace {

using engine::mathtest::VecNear;
using engine::EndOfPath;
using engine::Vector3;
using game::PathFollower;
using testing_support::TestWorld;

// Every test gets its own world with a looping road 100 units long, so a distance past 100 or
// below 0 lies outside the path.
class PathFollowerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These two are static and outlive a test. Without the reset, a value published by an earlier
    // test would still be there.
    PathFollower::PlayerDistance = 0.0f;
    PathFollower::PlayerSpeed = 0.0f;
    road = &testing_support::MakeLoopRoad(world.scene(), 100.0f);
  }
  // The fields are set inside the creation callback because a player follower publishes its speed
  // and distance while it is being made. Setting them after Spawn would be too late for that.
  PathFollower& Make(EndOfPath mode, float speed = 5.0f, bool isPlayer = false, float start = 0.0f) {
    PathFollower* f = nullptr;
    world.Spawn("follower", [&](engine::SceneObject& o) {
      f = &o.AddComponent<PathFollower>([&](PathFollower& p) {
        p.Path = road;
        p.EndOfPathInstruction = mode;
        p.MovementSpeed = speed;
        p.IsPlayer = isPlayer;
        p.DistanceTravelled = start;
      });
    });
    return *f;
  }
  Vector3 Placed(const PathFollower& f) const { return f.transform().Position(); }

  TestWorld world;
  engine::RoadPath* road = nullptr;
};

TEST_F(PathFollowerTest, DistancesOutsideThePathAreReadByTheEndMode) {
  struct Case {
    EndOfPath mode;
    float distance;
    // The same spot given as a distance within 0 to 100. It is looked up with Stop, which leaves
    // that range unchanged.
    float placedAt;
  };
  // Loop wraps: 130 - 100 = 30 and -10 + 100 = 90. Reverse runs back from the end: 200 - 170 = 30.
  // Stop clamps to 0 or 100.
  const Case cases[] = {
      {EndOfPath::Loop, 130.0f, 30.0f},    {EndOfPath::Loop, -10.0f, 90.0f},    {EndOfPath::Loop, 100.0f, 0.0f},
      {EndOfPath::Reverse, 150.0f, 50.0f}, {EndOfPath::Reverse, 170.0f, 30.0f}, {EndOfPath::Stop, 130.0f, 100.0f},
      {EndOfPath::Stop, -10.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " distance " << c.distance);
    PathFollower& f = Make(c.mode);
    f.MoveTo(c.distance);
    EXPECT_EQ(f.DistanceTravelled, c.distance) << "the follower never folds its own distance";
    EXPECT_TRUE(VecNear(road->PointAtDistance(c.placedAt, EndOfPath::Stop), Placed(f), 1e-3f));
  }
}

TEST_F(PathFollowerTest, TicksAdvanceBySpeedTimesFrameTimeAndStandUpright) {
  PathFollower& f = Make(EndOfPath::Loop, 6.0f);
  // 60 frames of 1/60 s make one second, so a speed of 6 gives 6 units.
  world.Step(60);
  EXPECT_NEAR(f.DistanceTravelled, 6.0f, 1e-3f);
  EXPECT_TRUE(VecNear(road->PointAtDistance(6.0f), Placed(f), 1e-3f));
  EXPECT_TRUE(VecNear(Vector3::Up(), f.transform().Up(), 1e-4f));
  EXPECT_TRUE(VecNear(road->DirectionAtDistance(6.0f), f.transform().Forward(), 1e-4f));

  f.MovementSpeed = -6.0f;  // runs backwards
  // Two seconds at -6 take the distance from 6 to -6. It stays negative in the field, while Loop
  // places the follower at 100 - 6 = 94.
  world.Step(120);
  EXPECT_NEAR(f.DistanceTravelled, -6.0f, 1e-3f);
  EXPECT_TRUE(VecNear(road->PointAtDistance(94.0f), Placed(f), 2e-3f));
}

TEST_F(PathFollowerTest, StopHoldsAtTheEndWhileTheDistanceKeepsGrowing) {
  // Starts at 90 and adds 30 in one second. The distance ends at 120, 20 past the end, and the
  // object stays at 100.
  PathFollower& f = Make(EndOfPath::Stop, 30.0f, false, 90.0f);
  world.Step(60);
  EXPECT_NEAR(f.DistanceTravelled, 120.0f, 1e-2f);
  EXPECT_TRUE(VecNear(road->PointAtDistance(100.0f, EndOfPath::Stop), Placed(f), 1e-3f));
}

TEST_F(PathFollowerTest, NoProgressWithoutSpeedOrTimeButItIsPlacedAgain) {
  PathFollower& f = Make(EndOfPath::Loop, 0.0f, false, 10.0f);
  f.DistanceTravelled = 25.0f;
  EXPECT_NE(Placed(f), road->PointAtDistance(25.0f)) << "setting the distance alone moves nothing";
  // With speed 0 the tick adds nothing, but it still places the object from the current distance,
  // which is how the 25 set by hand takes effect.
  world.Step();
  EXPECT_EQ(f.DistanceTravelled, 25.0f);
  EXPECT_TRUE(VecNear(road->PointAtDistance(25.0f), Placed(f), 1e-3f));

  f.MovementSpeed = 10.0f;
  // A time scale of 0 makes the frame time 0, so even a speed of 10 adds nothing over 30 frames.
  engine::Time::SetTimeScale(0.0f);
  world.Step(30);
  EXPECT_EQ(f.DistanceTravelled, 25.0f);
}

TEST_F(PathFollowerTest, APausedOrPathlessFollowerHolds) {
  PathFollower& f = Make(EndOfPath::Loop, 10.0f, false, 10.0f);
  // Half a second at speed 10 would add 5 if the disabled follower still ticked.
  f.SetEnabled(false);
  world.Step(30);
  EXPECT_EQ(f.DistanceTravelled, 10.0f);
  f.Move();  // works directly on a disabled follower: adds one frame's travel
  EXPECT_NEAR(f.DistanceTravelled, 10.0f + 10.0f / 60.0f, 1e-4f);

  // Without a path neither the ticks nor MoveTo touch the distance. The 50 asked for below is
  // ignored rather than stored.
  f.Path = nullptr;
  f.SetEnabled(true);
  world.Step(10);
  f.MoveTo(50.0f);
  EXPECT_NEAR(f.DistanceTravelled, 10.0f + 10.0f / 60.0f, 1e-4f);
}

TEST_F(PathFollowerTest, ThePlayerFollowerPublishesDistanceAndItsCreationSpeed) {
  // Both shared values are checked before any step: creation itself publishes them, the distance
  // being the start value of 12.
  PathFollower& player = Make(EndOfPath::Loop, 8.0f, true, 12.0f);
  EXPECT_EQ(PathFollower::PlayerSpeed, 8.0f);
  EXPECT_EQ(PathFollower::PlayerDistance, 12.0f);

  player.MovementSpeed = 20.0f;
  // Half a second at 20 adds 10 to the starting 12, which gives 22.
  world.Step(30);
  EXPECT_EQ(PathFollower::PlayerSpeed, 8.0f) << "later speed changes do not reach the shared speed";
  EXPECT_NEAR(PathFollower::PlayerDistance, 22.0f, 1e-3f);
  // MoveTo publishes at once, with no frame in between.
  player.MoveTo(40.0f);
  EXPECT_EQ(PathFollower::PlayerDistance, 40.0f);

  PathFollower& other = Make(EndOfPath::Loop, 3.0f);
  // Writes the shared distance even from a follower that is not the player, and leaves that
  // follower's own distance at 0.
  other.SetPlayerDistance(77.0f);
  EXPECT_EQ(PathFollower::PlayerDistance, 77.0f);
  EXPECT_EQ(other.DistanceTravelled, 0.0f);
  other.MoveTo(5.0f);
  EXPECT_EQ(PathFollower::PlayerDistance, 77.0f) << "only the player follower publishes";

  // Two changes in a row show that the reset returns to the creation speed of 8 and not to the
  // value before the last change.
  player.MovementSpeed = 1.0f;
  player.MovementSpeed = 2.0f;
  player.ResetSpeed();
  EXPECT_EQ(player.MovementSpeed, 8.0f);
}

}  // namespace
