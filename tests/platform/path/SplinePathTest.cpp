#include "platform/path/SplinePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

// Readable failure messages for parameterised shapes.
void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

namespace {

constexpr float kRadius = 50.0f;

// Control points on a flat circle round the origin. Counter-clockwise seen from above means that
// at angle 0, (r, 0, 0), travel is along +z, so "right of travel" is +x: outwards.
std::vector<Vector3> Circle(int count, float radius, bool counterClockwise = true) {
  std::vector<Vector3> pts;
  for (int i = 0; i < count; ++i) {
    float a = 2.0f * Mathf::Pi * static_cast<float>(i) / static_cast<float>(count);
    if (!counterClockwise) a = -a;
    pts.push_back({radius * std::cos(a), 0.0f, radius * std::sin(a)});
  }
  return pts;
}

// A road round a rough rectangle with uneven spacing, tight corners and a hill.
std::vector<Vector3> SquarishLoop() {
  return {{0, 0, 0},   {40, 2, 0},  {55, 6, 3},   {60, 9, 20}, {58, 7, 70},
          {45, 3, 80}, {10, 0, 82}, {-5, -1, 75}, {-8, 0, 40}, {-3, 0, 8}};
}

void ExpectNear(Vector3 expected, Vector3 actual, float tolerance, const char* what) {
  EXPECT_LE(Vector3::Distance(expected, actual), tolerance)
      << what << ": expected (" << expected.x << ", " << expected.y << ", " << expected.z << ") got (" << actual.x
      << ", " << actual.y << ", " << actual.z << ")";
}

struct FoldCase {
  float f;
  EndOfPath mode;
  float expected;
};

TEST(SplinePathFold, ReadsFractionsByMode) {
  const float nan = std::nanf("");
  const FoldCase cases[] = {
      {1.3f, EndOfPath::Loop, 0.3f},
      {-0.1f, EndOfPath::Loop, 0.9f},
      {1.0f, EndOfPath::Loop, 0.0f},
      {-1.0f, EndOfPath::Loop, 0.0f},
      {2.5f, EndOfPath::Loop, 0.5f},
      {-2.25f, EndOfPath::Loop, 0.75f},
      {0.0f, EndOfPath::Loop, 0.0f},
      {-1e-9f, EndOfPath::Loop, 0.0f},
      {1.5f, EndOfPath::Reverse, 0.5f},
      {1.7f, EndOfPath::Reverse, 0.3f},
      {-0.3f, EndOfPath::Reverse, 0.3f},
      {1.0f, EndOfPath::Reverse, 1.0f},
      {2.0f, EndOfPath::Reverse, 0.0f},
      {3.2f, EndOfPath::Reverse, 0.8f},
      {0.4f, EndOfPath::Reverse, 0.4f},
      {1.4f, EndOfPath::Stop, 1.0f},
      {-0.2f, EndOfPath::Stop, 0.0f},
      {0.6f, EndOfPath::Stop, 0.6f},
      // Garbage in: nothing may come out outside [0, 1].
      {nan, EndOfPath::Loop, 0.0f},
      {nan, EndOfPath::Stop, 0.0f},
      {INFINITY, EndOfPath::Loop, 0.0f},
      {INFINITY, EndOfPath::Reverse, 0.0f},
      {INFINITY, EndOfPath::Stop, 1.0f},
      {-INFINITY, EndOfPath::Stop, 0.0f},
      {1.4f, static_cast<EndOfPath>(7), 1.0f},
  };
  for (const FoldCase& c : cases) {
    EXPECT_NEAR(SplinePath::FoldFraction(c.f, c.mode), c.expected, 1e-5f)
        << "f = " << c.f << ", mode " << static_cast<int>(c.mode);
  }
}

// Distances go through the same fold: the length-relative cases from the reading rule.
TEST(SplinePathFold, QueriesFoldDistanceByLength) {
  SplinePath path;
  ASSERT_TRUE(path.Build(Circle(32, kRadius)));
  const float L = path.Length();
  auto at = [&](float d, EndOfPath m) { return path.PointAtDistance(d, m); };
  ExpectNear(at(0.3f * L, EndOfPath::Loop), at(1.3f * L, EndOfPath::Loop), 1e-3f, "loop 1.3");
  ExpectNear(at(0.9f * L, EndOfPath::Loop), at(-0.1f * L, EndOfPath::Loop), 1e-3f, "loop -0.1");
  ExpectNear(at(0.0f, EndOfPath::Loop), at(L, EndOfPath::Loop), 1e-4f, "loop 1.0");
  ExpectNear(at(0.5f * L, EndOfPath::Loop), at(1.5f * L, EndOfPath::Reverse), 1e-3f, "reverse 1.5");
  ExpectNear(at(0.3f * L, EndOfPath::Loop), at(1.7f * L, EndOfPath::Reverse), 1e-3f, "reverse 1.7");
  ExpectNear(at(0.3f * L, EndOfPath::Loop), at(-0.3f * L, EndOfPath::Reverse), 1e-3f, "reverse -0.3");
  // Stop holds at the ends, which on a loop are both the first control point.
  ExpectNear(path.ControlPoints().front(), at(1.6f * L, EndOfPath::Stop), 1e-4f, "stop past end");
  ExpectNear(path.ControlPoints().front(), at(-5.0f, EndOfPath::Stop), 1e-4f, "stop negative");
  ExpectNear(at(L - 0.25f, EndOfPath::Loop), at(L - 0.25f, EndOfPath::Stop), 1e-4f, "stop inside");
}

TEST(SplinePathShape, CircleLengthAndRoundness) {
  SplinePath path;
  ASSERT_TRUE(path.Build(Circle(32, kRadius)));
  const float circumference = 2.0f * Mathf::Pi * kRadius;
  EXPECT_NEAR(path.Length(), circumference, 0.005f * circumference);
  // The table is spread evenly at about the requested spacing.
  EXPECT_NEAR(static_cast<float>(path.SampleCount()), path.Length() / 0.5f, 32.0f);
  for (float d = 0.0f; d < path.Length(); d += 0.37f) {
    Vector3 p = path.PointAtDistance(d, EndOfPath::Loop);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p.Magnitude(), kRadius, 0.05f) << "at d = " << d;
  }
}

// Speed along the table is one: a step of 1 in distance is a step of 1 in space (a chord of a
// radius-50 circle, so just under), and the points advance round the circle, never back.
TEST(SplinePathShape, DistanceIsArcLength) {
  SplinePath path;
  ASSERT_TRUE(path.Build(Circle(32, kRadius)));
  const float chord = 2.0f * kRadius * std::sin(0.5f / kRadius);
  Vector3 prev = path.PointAtDistance(0.0f, EndOfPath::Loop);
  for (float d = 1.0f; d < path.Length(); d += 1.0f) {
    Vector3 p = path.PointAtDistance(d, EndOfPath::Loop);
    EXPECT_NEAR(Vector3::Distance(prev, p), chord, 2e-3f) << "at d = " << d;
    EXPECT_GT(Vector3::Dot(Vector3::Cross(p, prev), Vector3::Up()), 0.0f) << "went backwards at d = " << d;
    prev = p;
  }
}

// Every lookup lands on the stretch of the path its arc length names, on uneven spacing, with
// samples coarse or fine, at both ends and between samples: the nearest point of the path (found
// by a scan over every stretch) to where a distance lands is that distance.
TEST(SplinePathShape, LookupsLandWhereTheirDistanceIs) {
  for (const float spacing : {0.3f, 1.0f, 7.0f}) {
    SplinePath path;
    ASSERT_TRUE(path.Build(SquarishLoop(), spacing));
    const float length = path.Length();
    for (int i = 0; i <= 1999; ++i) {
      const float d = length * static_cast<float>(i) / 1999.0f;
      const float found = path.ClosestDistanceTo(path.PointAtDistance(d, EndOfPath::Loop));
      const float apart = std::min(std::fabs(found - d), length - std::fabs(found - d));  // the seam
      EXPECT_LT(apart, 1e-2f) << "spacing " << spacing << ", d = " << d;
    }
  }
}

class SplinePathLoops : public ::testing::TestWithParam<std::vector<Vector3>> {};

TEST_P(SplinePathLoops, PassesThroughEveryControlPointInOrder) {
  SplinePath path;
  ASSERT_TRUE(path.Build(GetParam()));
  ASSERT_EQ(path.ControlPoints().size(), GetParam().size());
  float previous = -1.0f;
  for (Vector3 cp : path.ControlPoints()) {
    float d = path.ClosestDistanceTo(cp);
    ExpectNear(cp, path.PointAtDistance(d, EndOfPath::Loop), 1e-3f, "control point on curve");
    EXPECT_GT(d, previous) << "control points out of order along the path";
    previous = d;
  }
  EXPECT_NEAR(path.ClosestDistanceTo(path.ControlPoints().front()), 0.0f, 1e-3f);
}

// Direction is the true tangent (matches the chord through nearby points), and turns smoothly all
// the way round, including across the seam where the last span closes onto the first.
TEST_P(SplinePathLoops, DirectionIsSmoothTangentAcrossTheSeam) {
  SplinePath path;
  ASSERT_TRUE(path.Build(GetParam()));
  const float L = path.Length();
  ExpectNear(path.PointAtDistance(0.0f, EndOfPath::Loop), path.PointAtDistance(L, EndOfPath::Loop), 1e-4f, "closed");
  ExpectNear(path.PointAtDistance(0.0f, EndOfPath::Loop), path.PointAtDistance(L - 0.05f, EndOfPath::Loop), 0.051f,
             "seam gap");
  EXPECT_LT(Vector3::Angle(path.DirectionAtDistance(L - 0.05f, EndOfPath::Loop),
                           path.DirectionAtDistance(0.05f, EndOfPath::Loop)),
            2.0f);

  const float h = 0.3f;
  Vector3 prevDir = path.DirectionAtDistance(-0.5f * h, EndOfPath::Loop);
  for (float d = 0.0f; d <= L; d += 0.5f * h) {
    Vector3 dir = path.DirectionAtDistance(d, EndOfPath::Loop);
    ASSERT_NEAR(dir.Magnitude(), 1.0f, 1e-4f) << "at d = " << d;
    Vector3 chord = path.PointAtDistance(d + h, EndOfPath::Loop) - path.PointAtDistance(d - h, EndOfPath::Loop);
    EXPECT_LT(Vector3::Angle(dir, chord), 3.0f) << "at d = " << d;
    EXPECT_LT(Vector3::Angle(prevDir, dir), 3.0f) << "kink at d = " << d;
    prevDir = dir;
  }
}

TEST_P(SplinePathLoops, NormalIsHorizontalAndPerpendicular) {
  SplinePath path;
  ASSERT_TRUE(path.Build(GetParam()));
  for (float d = 0.0f; d < path.Length(); d += 0.29f) {
    Vector3 n = path.NormalAtDistance(d, EndOfPath::Loop);
    Vector3 dir = path.DirectionAtDistance(d, EndOfPath::Loop);
    EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f) << "at d = " << d;
    EXPECT_NEAR(n.y, 0.0f, 1e-5f) << "at d = " << d;
    EXPECT_NEAR(Vector3::Dot(n, dir), 0.0f, 1e-4f) << "at d = " << d;
    // Right of travel: seen from above, turning from the direction to the normal is clockwise.
    EXPECT_GT(Vector3::Dot(Vector3::Cross(dir, n), Vector3::Up()), 0.0f) << "at d = " << d;
  }
}

const char* const kShapeNames[] = {"Circle32", "Circle7Clockwise", "Squarish"};
INSTANTIATE_TEST_SUITE_P(Shapes, SplinePathLoops,
                         ::testing::Values(Circle(32, kRadius), Circle(7, 12.0f, false), SquarishLoop()),
                         [](const ::testing::TestParamInfo<std::vector<Vector3>>& caseInfo) {
                           return std::string(kShapeNames[caseInfo.index]);
                         });

// A hairpin: two long straights joined by a short end. The centripetal spline turns tightly
// inside the bend; a uniform one would throw a loop ~12 units past the end, a chordal one would
// swing ~25 units wide of the straights.
TEST(SplinePathShape, HairpinTurnsWithoutLoopOrSwing) {
  SplinePath path;
  ASSERT_TRUE(path.Build(std::vector<Vector3>{{0, 0, 0}, {100, 0, 0}, {100, 0, 2}, {0, 0, 2}}));
  for (float d = 0.0f; d < path.Length(); d += 0.05f) {
    Vector3 p = path.PointAtDistance(d, EndOfPath::Loop);
    EXPECT_LT(p.x, 101.0f) << "at d = " << d;
    EXPECT_GT(p.x, -1.0f) << "at d = " << d;
    EXPECT_GT(p.z, -5.0f) << "at d = " << d;
    EXPECT_LT(p.z, 7.0f) << "at d = " << d;
  }
}

// Right of travel on a circle is outwards when going counter-clockwise and inwards when going
// clockwise; at the start of the counter-clockwise one travel is +z, so right is exactly +x.
TEST(SplinePathNormal, PointsRightOfTravel) {
  for (bool ccw : {true, false}) {
    SplinePath path;
    ASSERT_TRUE(path.Build(Circle(32, kRadius, ccw)));
    for (float d = 0.0f; d < path.Length(); d += 1.3f) {
      Vector3 outward = path.PointAtDistance(d, EndOfPath::Loop).Normalized();
      float side = Vector3::Dot(path.NormalAtDistance(d, EndOfPath::Loop), outward);
      EXPECT_NEAR(side, ccw ? 1.0f : -1.0f, 1e-3f) << "ccw " << ccw << " at d = " << d;
    }
  }
  SplinePath path;
  ASSERT_TRUE(path.Build(Circle(32, kRadius)));
  ExpectNear({0, 0, 1}, path.DirectionAtDistance(0.0f, EndOfPath::Loop), 1e-3f, "start direction");
  ExpectNear({1, 0, 0}, path.NormalAtDistance(0.0f, EndOfPath::Loop), 1e-3f, "start normal");
}

// A loop standing on its end climbs and falls straight up and down, where "right" has no
// horizontal answer: the normal must carry over rather than turn to NaN or zero.
TEST(SplinePathNormal, VerticalStretchesKeepAUsableNormal) {
  std::vector<Vector3> upright;
  for (int i = 0; i < 16; ++i) {
    float a = 2.0f * Mathf::Pi * static_cast<float>(i) / 16.0f;
    upright.push_back({0.0f, 20.0f + 20.0f * std::cos(a), 20.0f * std::sin(a)});
  }
  SplinePath path;
  ASSERT_TRUE(path.Build(upright));
  for (float d = 0.0f; d <= path.Length(); d += 0.05f) {
    Vector3 n = path.NormalAtDistance(d, EndOfPath::Loop);
    ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z)) << "at d = " << d;
    EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f) << "at d = " << d;
    EXPECT_NEAR(n.y, 0.0f, 1e-5f) << "at d = " << d;
    Quaternion q = path.RotationAtDistance(d, EndOfPath::Loop);
    ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
  }
}

// The rotation carries the frame: z along travel, y to the right. Followers stand up by turning
// 90 degrees about z on top of it, which must leave their up as the world's.
TEST(SplinePathRotation, FrameMatchesDirectionAndNormal) {
  SplinePath path;
  ASSERT_TRUE(path.Build(Circle(32, kRadius)));
  const Quaternion upright = Quaternion::Euler(0.0f, 0.0f, 90.0f);
  for (float d = -20.0f; d < path.Length() + 20.0f; d += 2.1f) {
    Quaternion q = path.RotationAtDistance(d, EndOfPath::Loop);
    ExpectNear(path.DirectionAtDistance(d, EndOfPath::Loop), q * Vector3::Forward(), 1e-4f, "forward");
    ExpectNear(path.NormalAtDistance(d, EndOfPath::Loop), q * Vector3::Up(), 1e-4f, "right");
    ExpectNear(Vector3::Up(), (q * upright) * Vector3::Up(), 1e-4f, "follower up");
  }
}

TEST(SplinePathBuild, RejectsDegenerateInput) {
  const Vector3 a{0, 0, 0}, b{10, 0, 0}, c{10, 0, 10};
  const float nan = std::nanf("");
  const std::vector<std::vector<Vector3>> bad = {
      {}, {a}, {a, b}, {a, a, a}, {a, b, a, b}, {a, a, b, b, a}, {a, b, {nan, 0, 0}}, {a, b, {0, INFINITY, 0}},
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    SplinePath path;
    ASSERT_TRUE(path.Build(std::vector<Vector3>{a, b, c}));  // a failed rebuild must not leave this
    EXPECT_FALSE(path.Build(bad[i])) << "case " << i;
    EXPECT_FALSE(path.BuildError().empty()) << "case " << i;
    EXPECT_EQ(path.Length(), 0.0f);
    EXPECT_EQ(path.SampleCount(), 0u);
    EXPECT_TRUE(path.ControlPoints().empty());
  }
  SplinePath path;
  for (float spacing : {0.0f, -1.0f, nan, INFINITY}) {
    EXPECT_FALSE(path.Build(std::vector<Vector3>{a, b, c}, spacing)) << "spacing " << spacing;
    EXPECT_FALSE(path.BuildError().empty());
  }
}

TEST(SplinePathBuild, EmptyPathQueriesAreNeutral) {
  SplinePath built;
  built.Build(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}});
  for (const SplinePath& path : {SplinePath(), built}) {
    EXPECT_EQ(path.Length(), 0.0f);
    for (float d : {0.0f, 5.0f, -3.0f}) {
      for (EndOfPath m : {EndOfPath::Loop, EndOfPath::Reverse, EndOfPath::Stop}) {
        EXPECT_EQ(path.PointAtDistance(d, m), Vector3::Zero());
        EXPECT_EQ(path.DirectionAtDistance(d, m), Vector3::Zero());
        EXPECT_EQ(path.NormalAtDistance(d, m), Vector3::Zero());
        EXPECT_EQ(path.RotationAtDistance(d, m), Quaternion::Identity());
      }
    }
    EXPECT_EQ(path.ClosestDistanceTo({3, 4, 5}), 0.0f);
  }
}

TEST(SplinePathBuild, RepeatedPointsAreDroppedNotFatal) {
  const Vector3 a{0, 0, 0}, b{10, 0, 0}, c{10, 0, 10};
  SplinePath path;
  ASSERT_TRUE(path.Build(std::vector<Vector3>{a, a, b, c, c, a})) << path.BuildError();
  ASSERT_EQ(path.ControlPoints().size(), 3u);
  EXPECT_TRUE(path.BuildError().empty());
  for (float d = 0.0f; d < path.Length(); d += 0.1f) {
    Vector3 dir = path.DirectionAtDistance(d, EndOfPath::Loop);
    ASSERT_NEAR(dir.Magnitude(), 1.0f, 1e-4f) << "at d = " << d;
  }
}

// Points in a line double back on themselves, where the spline's tangent vanishes; the table must
// still give unit directions and finite points.
TEST(SplinePathBuild, CollinearPointsStayFinite) {
  SplinePath path;
  ASSERT_TRUE(path.Build(std::vector<Vector3>{{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}));
  EXPECT_GE(path.Length(), 40.0f - 1e-3f);
  for (float d = 0.0f; d <= path.Length(); d += 0.05f) {
    Vector3 p = path.PointAtDistance(d, EndOfPath::Stop);
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "at d = " << d;
    EXPECT_NEAR(path.DirectionAtDistance(d, EndOfPath::Stop).Magnitude(), 1.0f, 1e-4f) << "at d = " << d;
    EXPECT_NEAR(path.NormalAtDistance(d, EndOfPath::Stop).Magnitude(), 1.0f, 1e-4f) << "at d = " << d;
  }
}

// Spacing changes only how finely the curve is tabled: a needlessly fine one is coarsened to stay
// within MaxSamples, a huge one still keeps a sample on every control point.
TEST(SplinePathBuild, SpacingExtremesKeepTheShape) {
  const std::vector<Vector3> pts = SquarishLoop();
  SplinePath reference, fine, coarse;
  ASSERT_TRUE(reference.Build(pts));
  ASSERT_TRUE(fine.Build(pts, 1e-7f));
  ASSERT_TRUE(coarse.Build(pts, 1e6f));
  EXPECT_LE(fine.SampleCount(), SplinePath::MaxSamples);
  EXPECT_GT(fine.SampleCount(), reference.SampleCount());
  EXPECT_EQ(coarse.SampleCount(), pts.size());
  EXPECT_NEAR(fine.Length(), reference.Length(), 1e-3f * reference.Length());
  for (Vector3 cp : pts) {
    EXPECT_LT(Vector3::Distance(cp, coarse.PointAtDistance(coarse.ClosestDistanceTo(cp), EndOfPath::Loop)), 1e-3f);
  }
}

}  // namespace
}  // namespace engine
