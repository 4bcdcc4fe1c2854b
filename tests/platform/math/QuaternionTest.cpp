/*
 * Pins down the quaternion conventions and their edge cases, mostly with turns of the basis
 * vectors whose results can be pictured by hand. Coordinates are left-handed, the right operand of
 * a product applies first, and Euler angles apply z, then x, then y. Results are compared within a
 * tolerance, except for the identity returned on zero input, which must match exactly. The random
 * tests use fixed seeds, so a failure repeats on the next run.
 */
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/math/MathTestUtil.h"

namespace engine {
namespace {

using mathtest::RandomRotation;
using mathtest::RandomVector;
using mathtest::SameRotation;
using mathtest::VecNear;

const Vector3 kRight = Vector3::Right();
const Vector3 kUp = Vector3::Up();
const Vector3 kForward = Vector3::Forward();

bool IsFinite(Quaternion q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

float Length(Quaternion q) { return std::sqrt(Quaternion::Dot(q, q)); }

// Reference angle between directions in double: float acos cannot resolve near-parallel pairs.
double AngleDegrees(Vector3 a, Vector3 b) {
  double dot = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
  double la = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z);
  double lb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z);
  // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN, so it is
  // clamped first.
  return std::acos(std::clamp(dot / (la * lb), -1.0, 1.0)) * 180.0 / 3.14159265358979323846;
}

TEST(Quaternion, SingleAxisTurnsFollowLeftHandedConvention) {
  struct Case {
    const char* name;
    Quaternion q;
    Vector3 in, out;
  };
  const std::vector<Case> cases = {
      {"yaw +90: forward to right", Quaternion::Euler(0, 90, 0), kForward, kRight},
      {"pitch +90: forward to down", Quaternion::Euler(90, 0, 0), kForward, Vector3::Down()},
      {"roll +90: right to up", Quaternion::Euler(0, 0, 90), kRight, kUp},
      {"AngleAxis yaw", Quaternion::AngleAxis(90, kUp), kForward, kRight},
      {"AngleAxis pitch", Quaternion::AngleAxis(90, kRight), kForward, Vector3::Down()},
      {"AngleAxis roll, unnormalised axis", Quaternion::AngleAxis(90, {0, 0, 5}), kRight, kUp},
      {"yaw -90: forward to left", Quaternion::Euler(0, -90, 0), kForward, Vector3::Left()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(VecNear(c.out, c.q * c.in));
  }
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  // Each of these lands somewhere else under any other order of the three turns.
  EXPECT_TRUE(VecNear(Vector3::Back(), Quaternion::Euler(90, 90, 0) * kRight));
  // Roll takes right to up, then pitch takes up to forward.
  EXPECT_TRUE(VecNear(kForward, Quaternion::Euler(90, 0, 90) * kRight));
  // Roll takes up to left, then yaw takes left to forward.
  EXPECT_TRUE(VecNear(kForward, Quaternion::Euler(0, 90, 90) * kUp));

  Quaternion composed =
      Quaternion::AngleAxis(45, kUp) * Quaternion::AngleAxis(30, kRight) * Quaternion::AngleAxis(60, kForward);
  EXPECT_TRUE(SameRotation(composed, Quaternion::Euler(30, 45, 60)));
  EXPECT_TRUE(SameRotation(composed, Quaternion::Euler(Vector3{30, 45, 60})));
}

TEST(Quaternion, ProductAppliesRightOperandFirst) {
  std::mt19937 rng(7);
  for (int i = 0; i < 50; ++i) {
    Quaternion a = RandomRotation(rng), b = RandomRotation(rng);
    Vector3 v = RandomVector(rng);
    EXPECT_TRUE(VecNear(a * (b * v), (a * b) * v, 1e-4f));
  }
  // "Facing right, then roll 90" rolls about the object's own forward, which is now world right:
  // its local right (world back) swings to world up and its forward stays world right.
  Quaternion rolled = Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 90);
  EXPECT_TRUE(VecNear(kUp, rolled * kRight));
  EXPECT_TRUE(VecNear(kRight, rolled * kForward));
}

TEST(Quaternion, InverseUndoesRotation) {
  std::mt19937 rng(11);
  for (int i = 0; i < 20; ++i) {
    Quaternion q = RandomRotation(rng);
    Vector3 v = RandomVector(rng);
    EXPECT_TRUE(VecNear(v, Quaternion::Inverse(q) * (q * v), 1e-4f));
    EXPECT_TRUE(SameRotation(Quaternion::Identity(), q * Quaternion::Inverse(q)));
  }
  // A non-unit quaternion still inverts as a product; zero has no inverse and gives identity.
  Quaternion scaled{0.0f, 2.0f, 0.0f, 2.0f};
  // The inverse must divide by the squared length: (0, 2, 0, 2) has 8, giving (0, -0.25, 0, 0.25)
  // and a product w of 0.5 + 0.5 = 1. The conjugate alone would give 8.
  Quaternion p = scaled * Quaternion::Inverse(scaled);
  EXPECT_NEAR(p.w, 1.0f, 1e-6f);
  EXPECT_NEAR(p.y, 0.0f, 1e-6f);
  EXPECT_EQ(Quaternion::Identity(), Quaternion::Inverse({0, 0, 0, 0}));
}

TEST(Quaternion, AngleMeasuresTheTurnBetweenRotations) {
  Vector3 axis = Vector3{1, 2, -1}.Normalized();
  EXPECT_NEAR(45.0f, Quaternion::Angle(Quaternion::AngleAxis(30, axis), Quaternion::AngleAxis(75, axis)), 1e-3f);
  EXPECT_NEAR(180.0f, Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(180, kUp)), 1e-3f);
  // The same rotation written with the opposite sign is no turn at all.
  Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_NEAR(0.0f, Quaternion::Angle(q, {-q.x, -q.y, -q.z, -q.w}), 1e-3f);
  // Small turns must stay measurable: arc-cosine of the dot product cannot resolve these in float.
  EXPECT_NEAR(0.01f, Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(0.01f, kUp)), 1e-4f);
}

TEST(Quaternion, LerpTakesShorterArcAndClamps) {
  Quaternion a = Quaternion::Identity();
  Quaternion b = Quaternion::AngleAxis(90, kUp);
  Quaternion negB{-b.x, -b.y, -b.z, -b.w};  // same rotation, opposite hemisphere

  // Halfway is the one point between the ends where a normalised straight blend and a
  // constant-speed turn agree, so 45 is expected whichever is used.
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(45, kUp), Quaternion::Lerp(a, b, 0.5f)));
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(45, kUp), Quaternion::Lerp(a, negB, 0.5f)));

  struct Case {
    float t;
    Quaternion expected;
  };
  for (const Case& c : {Case{0.0f, a}, Case{1.0f, b}, Case{-1.0f, a}, Case{3.0f, b}}) {
    SCOPED_TRACE(c.t);
    Quaternion r = Quaternion::Lerp(a, b, c.t);
    EXPECT_TRUE(SameRotation(c.expected, r));
    EXPECT_NEAR(1.0f, Length(r), 1e-6f);
  }
  // Unclamped carries on past the target along the same great circle.
  Quaternion beyond = Quaternion::LerpUnclamped(a, b, 2.0f);
  // A straight blend at t = 2 is 2b - a, with y = 1.414 and w = 0.414, a turn of about 147 degrees
  // rather than 180. The bound only asks for a result clearly past b.
  EXPECT_GT(Quaternion::Angle(a, beyond), 100.0f);
  EXPECT_TRUE(VecNear(kUp, beyond * kUp));
}

TEST(Quaternion, RotateTowardsStepsByAtMostMaxDegrees) {
  Quaternion from = Quaternion::Euler(0, 10, 0);
  Quaternion to = Quaternion::Euler(0, 100, 0);
  // The whole turn is 90 degrees, so a step of 30 leaves 60 and stops at a yaw of 40.
  Quaternion step = Quaternion::RotateTowards(from, to, 30);
  EXPECT_NEAR(30.0f, Quaternion::Angle(from, step), 1e-3f);
  EXPECT_NEAR(60.0f, Quaternion::Angle(step, to), 1e-3f);
  EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 40, 0), step));

  EXPECT_TRUE(SameRotation(to, Quaternion::RotateTowards(from, to, 500)));
  EXPECT_TRUE(SameRotation(from, Quaternion::RotateTowards(from, to, -30)));  // never backwards
  // Shorter arc even when `to` is stored in the other hemisphere.
  Quaternion negTo{-to.x, -to.y, -to.z, -to.w};
  EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 40, 0), Quaternion::RotateTowards(from, negTo, 30)));
}

// Shared by both LookRotation tests. Neither vector has to be of unit length, and the degenerate
// cases make the two parallel or leave up at zero.
struct LookCase {
  Vector3 forward, up;
};

TEST(Quaternion, LookRotationAimsForwardAndKeepsUpClose) {
  // The last case looks almost straight down. Only a sliver of up about 0.001 long is left at
  // right angles to forward, yet it still decides that the top of the view points along +z.
  const std::vector<LookCase> cases = {
      {{1, 0, 0}, kUp},      {{0, 0, -1}, kUp},      {{1, 2, 3}, kUp},
      {{-4, -1, 0.5f}, kUp}, {{0, 0, 2}, {1, 1, 0}}, {{0, -1, 0.001f}, kUp},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "forward " << c.forward.x << "," << c.forward.y << "," << c.forward.z);
    Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    Vector3 f = c.forward.Normalized();
    EXPECT_TRUE(VecNear(f, q * kForward, 1e-4f));
    // Up lies in the plane of `up` and forward, on `up`'s side: as close to it as possible.
    Vector3 expectedUp = Vector3::ProjectOnPlane(c.up, f).Normalized();
    EXPECT_TRUE(VecNear(expectedUp, q * kUp, 1e-4f));
    // In left-handed coordinates up x forward is right. Checking it as well rules out a result
    // whose axes are mirrored or skewed.
    EXPECT_TRUE(VecNear(Vector3::Cross(c.up, f).Normalized(), q * kRight, 1e-4f));
  }
  EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 90, 0), Quaternion::LookRotation(kRight)));
  EXPECT_TRUE(SameRotation(Quaternion::Identity(), Quaternion::LookRotation(kForward)));
}

TEST(Quaternion, LookRotationDegenerateInputsStayFinite) {
  EXPECT_EQ(Quaternion::Identity(), Quaternion::LookRotation(Vector3::Zero()));
  // In all four the cross product of up and forward is zero, so it gives no right axis. The roll
  // is then a free choice, and the loop checks only that the result is finite, of unit length and
  // aimed correctly.
  const std::vector<LookCase> parallel = {
      {{0, 1, 0}, kUp}, {{0, -5, 0}, kUp}, {{3, 0, 0}, {-1, 0, 0}}, {{0, 0, 1}, Vector3::Zero()}};
  for (const LookCase& c : parallel) {
    Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    ASSERT_TRUE(IsFinite(q));
    EXPECT_NEAR(1.0f, Length(q), 1e-5f);
    EXPECT_TRUE(VecNear(c.forward.Normalized(), q * kForward, 1e-4f));
  }
  // Looking straight up from level pitches up: the top of the view tips backwards.
  EXPECT_TRUE(VecNear(Vector3::Back(), Quaternion::LookRotation(kUp, kUp) * kUp, 1e-4f));
}

TEST(Quaternion, FromToRotationIsTheShortestTurn) {
  struct Case {
    Vector3 from, to;
  };
  // Opposite directions have a zero cross product and many half turns to choose from. There is one
  // such pair along each of z, x and y, so a fallback that turned about one fixed basis axis would
  // fail where the pair lies along it. The last pair differs only in length and needs no turn.
  const std::vector<Case> cases = {
      {kForward, kRight},      {{1, 2, 3}, {-2, 0.5f, 1}}, {{0, 0, 3}, {0, 0, -1}},
      {{-1, 0, 0}, {2, 0, 0}}, {{0, 1, 0}, {0, -1, 0}},    {{1, 1, 1}, {2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << c.from.x << "," << c.from.y << "," << c.from.z << " to " << c.to.x
                                      << "," << c.to.y << "," << c.to.z);
    Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    ASSERT_TRUE(IsFinite(q));
    EXPECT_TRUE(VecNear(c.to.Normalized(), q * c.from.Normalized(), 1e-4f));
    // Many rotations carry from onto to; the shortest turns by exactly the angle between them.
    EXPECT_NEAR(AngleDegrees(c.from, c.to), Quaternion::Angle(Quaternion::Identity(), q), 1e-2);
  }
  EXPECT_EQ(Quaternion::Identity(), Quaternion::FromToRotation(Vector3::Zero(), kUp));
}

TEST(Quaternion, EulerAnglesKnownValuesAndRange) {
  EXPECT_TRUE(VecNear({10, 20, 30}, Quaternion::Euler(10, 20, 30).EulerAngles(), 1e-3f));
  // Angles come back in [0, 360), so -10 is reported as 350.
  EXPECT_TRUE(VecNear({350, 340, 330}, Quaternion::Euler(-10, -20, -30).EulerAngles(), 1e-3f));
  // Pitch is reported in [0, 90] or [270, 360): past vertical becomes a flipped yaw and roll.
  EXPECT_TRUE(VecNear({80, 180, 180}, Quaternion::Euler(100, 0, 0).EulerAngles(), 1e-3f));
  EXPECT_TRUE(VecNear({0, 0, 0}, Quaternion::Identity().EulerAngles()));
  // A hair below 0 must wrap to 0, not report 360.
  Vector3 e = Quaternion::Euler(0, -1e-6f, 0).EulerAngles();
  // Floats near 360 are about 3e-5 apart, so adding 360 to -1e-6 rounds to 360 itself, which is
  // outside the range.
  EXPECT_LT(e.y, 360.0f);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> angle(-360.0f, 360.0f);
  // Within a hundredth of a degree of straight up or down, where yaw and roll turn about almost
  // the same line and are hard to tell apart.
  std::uniform_real_distribution<float> nearLock(-0.01f, 0.01f);
  std::vector<Quaternion> rotations;
  for (int i = 0; i < 500; ++i) rotations.push_back(RandomRotation(rng));
  for (float pitch : {90.0f, -90.0f, 270.0f}) {
    for (int i = 0; i < 100; ++i) {
      // One in four sits exactly at the pitch and the rest just beside it, so both the locked case
      // and the approach to it are covered.
      float x = pitch + (i % 4 == 0 ? 0.0f : nearLock(rng));
      rotations.push_back(Quaternion::Euler(x, angle(rng), angle(rng)));
    }
  }
  for (const Quaternion& q : rotations) {
    Vector3 e = q.EulerAngles();
    for (float c : {e.x, e.y, e.z}) {
      ASSERT_GE(c, 0.0f);
      ASSERT_LT(c, 360.0f);
    }
    // The angles themselves are not compared: at the lock many yaw and roll pairs describe one
    // rotation, so the rebuilt rotation is what can be judged.
    ASSERT_TRUE(SameRotation(q, Quaternion::Euler(e))) << "euler (" << e.x << ", " << e.y << ", " << e.z << ")";
  }
}

TEST(Quaternion, NormalizedHasUnitLengthAndSurvivesZero) {
  Quaternion q = Quaternion{1, 2, 3, 4}.Normalized();
  EXPECT_NEAR(1.0f, Length(q), 1e-6f);
  EXPECT_NEAR(4.0f / std::sqrt(30.0f), q.w, 1e-6f);
  EXPECT_EQ(Quaternion::Identity(), (Quaternion{0, 0, 0, 0}).Normalized());
  EXPECT_EQ(Quaternion::Identity(), Quaternion::AngleAxis(45, Vector3::Zero()));
}

}  // namespace
}  // namespace engine
