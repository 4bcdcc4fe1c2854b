/*
 * Checks the scalar helpers for rounding, interpolation, stepping and angles, with the vector
 * versions of Lerp and MoveTowards held to the same rules. Most tests walk a table of cases, and a
 * scoped trace names the failing one. Much of the weight is on edges: halves, overflow, NaN, empty
 * ranges and wrap-around.
 */
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
namespace {

// A half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. For -0.5 a float result of
// minus zero would pass too, since it compares equal to 0.
TEST(Mathf, RoundSendsHalvesToEven) {
  struct Case {
    float in;
    int out;
  };
  const std::vector<Case> cases = {
      {0.5f, 0}, {1.5f, 2},  {2.5f, 2},  {-0.5f, 0},   {-1.5f, -2}, {-2.5f, -2},
      {3.5f, 4}, {0.49f, 0}, {0.51f, 1}, {-0.51f, -1}, {7.0f, 7},   {-3.2f, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(c.out, Mathf::RoundToInt(c.in));
    EXPECT_EQ(static_cast<float>(c.out), Mathf::Round(c.in));
  }
}

TEST(Mathf, RoundToIntSaturatesInsteadOfOverflowing) {
  // Converting an out-of-range float straight to int is undefined in C++, so the limits have to be
  // applied before the cast.
  EXPECT_EQ(std::numeric_limits<int32_t>::max(), Mathf::RoundToInt(1e20f));
  EXPECT_EQ(std::numeric_limits<int32_t>::min(), Mathf::RoundToInt(-1e20f));
  EXPECT_EQ(std::numeric_limits<int32_t>::max(), Mathf::RoundToInt(INFINITY));
  EXPECT_EQ(0, Mathf::RoundToInt(NAN));
  // This is 2 to the 24th, up to which a float holds every whole number; it must come back
  // unchanged.
  EXPECT_EQ(16777216, Mathf::RoundToInt(16777216.0f));
}

TEST(Mathf, InterpolationClampsItsFactor) {
  struct Case {
    float t, clamped, unclamped;
  };
  // The unclamped value is 2 + 10t: -8 at t = -1, 4.5 at 0.25, 22 at 2. The clamped one stops at 2
  // and 12.
  const std::vector<Case> cases = {
      {-1.0f, 2.0f, -8.0f}, {0.0f, 2.0f, 2.0f}, {0.25f, 4.5f, 4.5f}, {1.0f, 12.0f, 12.0f}, {2.0f, 12.0f, 22.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_FLOAT_EQ(c.clamped, Mathf::Lerp(2, 12, c.t));
    EXPECT_FLOAT_EQ(c.unclamped, Mathf::LerpUnclamped(2, 12, c.t));
    EXPECT_FLOAT_EQ(c.clamped, Vector3::Lerp({2, 0, 0}, {12, 0, 0}, c.t).x);
    EXPECT_FLOAT_EQ(c.clamped, Vector2::Lerp({0, 2}, {0, 12}, c.t).y);
    // The angles 2 and 12 lie less than half a turn apart, so no wrapping occurs and the plain
    // result holds.
    EXPECT_FLOAT_EQ(c.clamped, Mathf::LerpAngle(2, 12, c.t));
  }
  EXPECT_FLOAT_EQ(1.0f, Mathf::SmoothStep(0, 1, 5));
  EXPECT_FLOAT_EQ(1.0f, Mathf::InverseLerp(0, 10, 20));
  EXPECT_FLOAT_EQ(0.0f, Mathf::InverseLerp(3, 3, 3));  // empty range, no division by zero
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
  struct Case {
    float from, to, maxDelta, out;
  };
  // The step is given as a positive size and its direction comes from the target: 10 towards 0 by
  // 3 gives 7.
  const std::vector<Case> cases = {
      {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {-2, -4, 5, -4}, {1, 2, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " by " << c.maxDelta);
    EXPECT_FLOAT_EQ(c.out, Mathf::MoveTowards(c.from, c.to, c.maxDelta));
  }
  // The whole way is 5 long, so a step of 2.5 covers half of each component. The step of 6 below
  // exceeds it and lands exactly on the target.
  Vector3 v = Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 2.5f);
  EXPECT_FLOAT_EQ(1.5f, v.x);
  EXPECT_FLOAT_EQ(2.0f, v.y);
  EXPECT_EQ((Vector3{3, 4, 0}), Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 6));
}

TEST(Mathf, AngleWrapping) {
  struct Case {
    float from, to, delta;
  };
  // Differences lie above -180 and up to 180 inclusive, so a half turn comes out as +180 whichever
  // way it is written. From 720 to 30 is -690, plus two turns 30.
  const std::vector<Case> cases = {
      {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {0, 540, 180}, {720, 30, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
    EXPECT_FLOAT_EQ(c.delta, Mathf::DeltaAngle(c.from, c.to));
  }
  // The short way round from 350 to 10 passes through 360, not back through 180.
  EXPECT_FLOAT_EQ(360.0f, Mathf::LerpAngle(350, 10, 0.5f));
}

TEST(Mathf, RepeatStaysBelowLength) {
  EXPECT_FLOAT_EQ(1.5f, Mathf::Repeat(7.5f, 3.0f));
  EXPECT_FLOAT_EQ(2.5f, Mathf::Repeat(-0.5f, 3.0f));
  // A tiny negative rounds to exactly the length in float; that is the same place as 0.
  float r = Mathf::Repeat(-1e-7f, 360.0f);
  EXPECT_GE(r, 0.0f);
  EXPECT_LT(r, 360.0f);
  EXPECT_FLOAT_EQ(0.0f, Mathf::Repeat(5.0f, 0.0f));  // no length: no NaN either

  // PingPong climbs to the length and back, repeating every 4 for length 2: 3 is one past the top,
  // giving 1, and 4.5 is 0.5 into the next round.
  EXPECT_FLOAT_EQ(1.0f, Mathf::PingPong(3.0f, 2.0f));
  EXPECT_FLOAT_EQ(0.5f, Mathf::PingPong(4.5f, 2.0f));
}

}  // namespace
}  // namespace engine
