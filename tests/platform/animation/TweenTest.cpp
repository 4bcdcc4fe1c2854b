// Path and rotation tweens through the frame loop, and the even-speed path they follow.
#include "platform/animation/Tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/animation/TweenPath.h"
#include "platform/animation/TweenRunner.h"
#include "platform/base/Time.h"
#include "platform/base/Log.h"
#include "platform/math/MathTestUtil.h"
#include "support/TestWorld.h"

namespace {

using engine::mathtest::VecNear;
using engine::Quaternion;
using engine::SceneObject;
using engine::TweenHandle;
using engine::TweenPath;
using engine::Tweens;
using engine::Vector3;
using testing_support::TestWorld;

// Tweens run against a child whose parent sits at x = 100, so code that wrote world positions in
// place of local ones would miss its targets by 100. The scene owns the target, and T() may not be
// used once a test has destroyed it.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& parent = world.Spawn("rig");
    parent.transform().SetPosition({100.0f, 0.0f, 0.0f});  // local values are what tween
    target = &world.scene().CreateObject("camera", &parent.transform());
    target->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  }
  engine::Transform& T() { return target->transform(); }

  TestWorld world;
  SceneObject* target = nullptr;
};

TEST_F(TweenTest, APathTweenStartsNextFrameCrossesItsPointsAndEndsExactlyOnTheLast) {
  const std::vector<Vector3> points{{0, 0, 10}, {10, 0, 10}, {10, 5, 20}};
  int started = 0;
  Vector3 positionAtStart{-1, -1, -1};
  TweenHandle tween = Tweens::MoveLocalPath(T(), points, 2.0f, [&] {
    ++started;
    positionAtStart = T().LocalPosition();
  });
  EXPECT_TRUE(tween.IsActive());
  EXPECT_EQ(started, 0) << "starts with the next frame's update";
  T().SetLocalPosition({0, 1, 0});  // the path begins wherever the transform is at the start

  // Starts far above any real distance so that the first frame's measurement replaces it.
  float nearestToWaypoint[2] = {1e9f, 1e9f};
  // Two seconds are 120 frames. After 119 the eased fraction is 1 - (1/120)^2, about 0.99993, so
  // the tween must still be active and just short of its last point.
  for (int frame = 0; frame < 119; ++frame) {
    world.Step();
    const Vector3 p = T().LocalPosition();
    for (size_t w = 0; w < 2; ++w)
      nearestToWaypoint[w] = std::min(nearestToWaypoint[w], Vector3::Distance(p, points[w]));
  }
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(VecNear({0, 1, 0}, positionAtStart, 1e-4f));
  EXPECT_TRUE(tween.IsActive());
  EXPECT_NE(T().LocalPosition(), points.back());
  // The straight legs add up to about 31.2, so the fastest frames, at the start of the ease, cover
  // about 0.52. A waypoint can then lie about 0.26 from the nearest sampled position even though
  // the path runs through it, which is why the limit is not zero.
  for (float d : nearestToWaypoint) EXPECT_LT(d, 0.35f) << "passes through every point";

  // Goes one frame beyond the nominal 120 to absorb rounding in the summed frame times.
  world.Step(2);
  EXPECT_EQ(T().LocalPosition(), points.back()) << "ends exactly on the last point";
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(started, 1);
  world.Step(10);
  EXPECT_EQ(T().LocalPosition(), points.back());
}

TEST_F(TweenTest, EasingIsOutQuadOverTheDistanceAlongThePath) {
  // A straight path, so distance along it is plain distance from the start.
  Tweens::MoveLocalPath(T(), {{0, 0, 4}, {0, 0, 8}}, 1.0f);
  world.Step(30);  // its first frame is its first step, so 0.5 s in
  // Half the time gives 1 - 0.5^2 = 0.75 of the 8 units, so z is 6; an even pace would give 4. The
  // tolerance leaves room for the path's length being measured in pieces.
  EXPECT_NEAR(T().LocalPosition().z, 8.0f * 0.75f, 2e-2f);
  EXPECT_FLOAT_EQ(engine::TweenRunner::OutQuad(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(engine::TweenRunner::OutQuad(0.5f), 0.75f);
  EXPECT_FLOAT_EQ(engine::TweenRunner::OutQuad(1.0f), 1.0f);
}

TEST_F(TweenTest, ARotationTurnsTheShortWayAndEndsExactlyOnTheTarget) {
  // Headings 350 and 10 are 20 degrees apart through 0 and 340 the other way. On the short way the
  // angle from heading 0 is largest at the two ends, at 10 degrees.
  T().SetLocalEulerAngles({0, 350, 0});
  TweenHandle turn = Tweens::RotateLocal(T(), {0, 10, 0}, 1.0f);
  float maxAway = 0.0f;  // largest angle from heading 0 seen on the way
  for (int i = 0; i < 60; ++i) {
    world.Step();
    const Vector3 forward = T().LocalRotation() * Vector3::Forward();
    maxAway = std::max(maxAway, Vector3::Angle(forward, Vector3::Forward()));
    // A forward vector that stays level shows that the turn keeps to the vertical axis.
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
  }
  EXPECT_LE(maxAway, 10.01f) << "350 to 10 goes through 0, never round by 180";
  world.Step(2);
  EXPECT_FALSE(turn.IsActive());
  // The rotation is compared exactly because the tween must land on its target value; the Euler
  // angles below are converted back from it and may carry rounding.
  EXPECT_EQ(T().LocalRotation(), Quaternion::Euler(0, 10, 0));
  EXPECT_TRUE(VecNear({0, 10, 0}, T().LocalEulerAngles(), 1e-3f));
}

TEST_F(TweenTest, TweensStandStillWhilePausedAndKeepTheirScaledDuration) {
  Tweens::MoveLocalPath(T(), {{0, 0, 10}}, 1.0f);
  Tweens::RotateLocal(T(), {0, 90, 0}, 1.0f);
  // Paused before either tween has had its first frame, so both must still be at their starting
  // values after 120 frames.
  engine::Time::SetTimeScale(0.0f);
  world.Step(120);
  EXPECT_EQ(T().LocalPosition(), Vector3::Zero());
  EXPECT_EQ(T().LocalRotation(), Quaternion::Identity());
  engine::Time::SetTimeScale(0.5f);
  world.Step(60);  // half a second of game time
  // At half the duration the eased position is 7.5. The loose bounds just require it to be under
  // way, past the middle and not finished.
  EXPECT_GT(T().LocalPosition().z, 5.0f);
  EXPECT_LT(T().LocalPosition().z, 10.0f);
  // 122 frames at half speed are about 1.02 s of game time, just over the duration; the frames
  // spent paused add nothing.
  world.Step(62);
  EXPECT_EQ(T().LocalPosition(), (Vector3{0, 0, 10}));
  EXPECT_EQ(T().LocalRotation(), Quaternion::Euler(0, 90, 0));
}

TEST_F(TweenTest, KillingStopsWhereItIsOrCompletesAndOutlivesTheTarget) {
  TweenHandle move = Tweens::MoveLocalPath(T(), {{0, 0, 10}}, 1.0f);
  world.Step(20);
  // After 20 of 60 frames the target is about 5.6 along. A plain Kill leaves it there, neither
  // returning it nor finishing the move.
  move.Kill();
  EXPECT_FALSE(move.IsActive());
  const Vector3 stopped = T().LocalPosition();
  world.Step(60);
  EXPECT_EQ(T().LocalPosition(), stopped);

  TweenHandle turn = Tweens::RotateLocal(T(), {0, 45, 0}, 1.0f);
  world.Step(5);
  // Passing true writes the end value at once, though just 5 of the 60 frames have run.
  turn.Kill(true);
  EXPECT_EQ(T().LocalRotation(), Quaternion::Euler(0, 45, 0));

  int started = 0;
  TweenHandle late = Tweens::MoveLocalPath(T(), {{5, 5, 5}}, 1.0f, [&] { ++started; });
  // Killing by transform returns how many tweens it ended. The move and the turn above are already
  // over, so just the waiting one counts, which shows that a tween not yet started is included.
  EXPECT_EQ(Tweens::Kill(T()), 1);
  EXPECT_FALSE(late.IsActive());
  world.Step(5);
  EXPECT_EQ(started, 0) << "killed before it started: no start call";

  TweenHandle orphan = Tweens::MoveLocalPath(T(), {{0, 0, 1}}, 1.0f);
  world.scene().Destroy(*target);
  // The frame lets the destruction take effect and the tween drop out. From here the target
  // pointer dangles, so just the handle is used.
  world.Step();
  EXPECT_FALSE(orphan.IsActive());
  orphan.Kill();  // harmless
}

TEST_F(TweenTest, ATweenMadeInAStartCallbackStartsTheFrameAfter) {
  int rotationStarted = 0;
  uint64_t rotationFrame = 0;
  // The callbacks hold references to the local counters, which outlive the frames stepped below.
  Tweens::MoveLocalPath(T(), {{0, 0, 10}}, 1.0f, [&] {
    Tweens::RotateLocal(T(), {0, 90, 0}, 1.0f, [&] {
      ++rotationStarted;
      rotationFrame = engine::Time::FrameCount();
    });
  });
  world.Step(3);
  EXPECT_EQ(rotationStarted, 1);
  // The move starts in frame 1 and creates the rotation there. A result of 1 would mean the new
  // tween had been started within the same update.
  EXPECT_EQ(rotationFrame, 2u);
}

TEST_F(TweenTest, BadArgumentsAreReportedAndMoveNothing) {
  engine::LogCapture log;
  T().SetLocalPosition({1, 2, 3});
  TweenHandle none = Tweens::MoveLocalPath(T(), {}, 1.0f);
  EXPECT_FALSE(none.IsActive());
  TweenHandle instant = Tweens::MoveLocalPath(T(), {{4, 5, 6}}, -1.0f, {}, 0);
  world.Step(2);
  // The empty point list accounts for one warning, and the second call carries two bad values, the
  // duration of -1 and the final 0.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);
  EXPECT_EQ(T().LocalPosition(), (Vector3{4, 5, 6})) << "a bad duration ends at once, on the end value";
  EXPECT_FALSE(instant.IsActive());
}

// The largest relative gap between equal-fraction steps and their mean length.
float Unevenness(const TweenPath& path) {
  // Each of the 200 steps covers the same fraction of the path, so on a perfectly even path each
  // gap equals the mean and the result is 0. A gap of 1.1 against a mean of 1 gives 0.1. The path
  // needs a length above zero, since the mean is a divisor.
  constexpr int kSteps = 200;
  const float mean = path.Length() / kSteps;
  float worst = 0.0f;
  Vector3 previous = path.PointAtFraction(0.0f);
  for (int i = 1; i <= kSteps; ++i) {
    const Vector3 p = path.PointAtFraction(static_cast<float>(i) / kSteps);
    worst = std::max(worst, std::fabs(Vector3::Distance(previous, p) - mean) / mean);
    previous = p;
  }
  return worst;
}

TEST(TweenPathTest, EqualFractionsAreEqualDistancesOnceMeasuredFinelyEnough) {
  const std::vector<Vector3> waypoints{{0, 0, 4}, {4, 0, 8}, {8, 2, 10}, {12, 2, 10}};
  const TweenPath path({0, 0, 0}, waypoints, 10);
  EXPECT_EQ(path.PointAtFraction(0.0f), Vector3::Zero());
  EXPECT_EQ(path.PointAtFraction(1.0f), waypoints.back());
  // The legs measure 4, about 5.66, about 4.90 and 4, rounded down here; a curve through the same
  // points cannot be shorter than their sum.
  EXPECT_GT(path.Length(), 4.0f + 5.6f + 4.8f + 4.0f) << "at least the straight legs";
  // The last argument is how many pieces each segment is measured in. One piece takes a bent
  // segment for its straight chord, so equal fractions no longer match equal distances.
  const TweenPath coarse({0, 0, 0}, waypoints, 1);
  const float fine = Unevenness(path);
  EXPECT_LT(fine, 0.05f);
  EXPECT_GT(Unevenness(coarse), 2.0f * fine) << "one piece per segment measures badly";
}

}  // namespace
