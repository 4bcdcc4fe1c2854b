/*
 * Checks the matrix type against results that can be worked out without it: scale, rotation and
 * translation applied by hand, quaternion poses, and corner points of view volumes. Storage and
 * multiplication order come first, since later tests build their inputs from products. Two
 * conventions run through the projection tests: view space looks along +z, and clip depth goes
 * from -1 at the near plane to +1 at the far one. Bad input has defined results too: rejected
 * projections give identity, and singular matrices give an empty or all-zero inverse.
 */
#include "platform/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/math/MathTestUtil.h"

namespace engine {
namespace {

using mathtest::RandomRotation;
using mathtest::RandomVector;
using mathtest::VecNear;

::testing::AssertionResult MatNear(const Matrix4x4& expected, const Matrix4x4& actual, float tol = 1e-5f) {
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      if (std::fabs(expected(row, col) - actual(row, col)) > tol) {
        return ::testing::AssertionFailure() << "element (" << row << ", " << col << ") expected " << expected(row, col)
                                             << " got " << actual(row, col);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Clip-space w of a point: the value OpenGL clips against, which must be positive in front.
float ClipW(const Matrix4x4& m, Vector3 p) { return m(3, 0) * p.x + m(3, 1) * p.y + m(3, 2) * p.z + m(3, 3); }

bool AllFinite(const Matrix4x4& m) {
  for (float v : m.m) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

TEST(Matrix4x4, StorageIsColumnMajor) {
  Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
  // Element (row, col) lives at col * 4 + row, so the translation in column 3 fills slots 12 to
  // 14.
  EXPECT_EQ(1.0f, t.m[12]);
  EXPECT_EQ(2.0f, t.m[13]);
  EXPECT_EQ(3.0f, t.m[14]);
  EXPECT_EQ(1.0f, t.m[15]);
  // Slot 3 is row 3 of column 0; a row-major layout would keep the x translation here.
  EXPECT_EQ(0.0f, t.m[3]);
  Matrix4x4 a;
  a(1, 2) = 5.0f;
  EXPECT_EQ(5.0f, a.m[2 * 4 + 1]);
  EXPECT_EQ(a.Data(), a.m);
}

TEST(Matrix4x4, TrsMatchesScalingRotatingAndMovingByHand) {
  std::mt19937 rng(3);
  for (int i = 0; i < 20; ++i) {
    Vector3 pos = RandomVector(rng);
    Quaternion rot = RandomRotation(rng);
    // An uneven scale shows up a wrong order of scaling and rotating, which an even one would
    // hide, and the negative z adds a mirror.
    Vector3 scale{0.5f + i * 0.1f, 2.0f, -1.5f};
    Vector3 p = RandomVector(rng);
    Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);

    Vector3 byHand = pos + rot * Vector3::Scale(scale, p);
    EXPECT_TRUE(VecNear(byHand, m.MultiplyPoint(p), 1e-4f));
    EXPECT_TRUE(VecNear(byHand, m.MultiplyPoint3x4(p), 1e-4f));
    EXPECT_TRUE(VecNear(rot * Vector3::Scale(scale, p), m.MultiplyVector(p), 1e-4f));
    Matrix4x4 composed = Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale);
    EXPECT_TRUE(MatNear(composed, m, 1e-5f));
  }
  // The yaw convention carries through: +90 about y sends forward to right.
  Matrix4x4 yaw = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(VecNear(Vector3::Right(), yaw.MultiplyVector(Vector3::Forward())));
}

TEST(Matrix4x4, ProductAppliesRightOperandFirst) {
  Matrix4x4 a = Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  Matrix4x4 b = Matrix4x4::TRS({0, 0, 5}, Quaternion::Euler(30, 0, 0), {1, 3, 1});
  Vector3 p{1, 2, 3};
  EXPECT_TRUE(VecNear(a.MultiplyPoint(b.MultiplyPoint(p)), (a * b).MultiplyPoint(p), 1e-4f));
  // The swapped product must miss, which shows that these two transforms do not commute and that
  // the check above can tell the orders apart.
  EXPECT_FALSE(VecNear(a.MultiplyPoint(b.MultiplyPoint(p)), (b * a).MultiplyPoint(p), 1e-2f));
  EXPECT_TRUE(MatNear(a, Matrix4x4::Identity() * a));
}

TEST(Matrix4x4, TransposeAndDeterminant) {
  Matrix4x4 a;
  // Small whole numbers keep the element comparisons below exact. The pattern is not symmetric:
  // the first column is -2, -1, 2, 0 and the first row -2, 0, -1, 2, so a transpose that did
  // nothing would be caught.
  for (int i = 0; i < 16; ++i) a.m[i] = static_cast<float>(i * i % 7) - 2.0f;
  Matrix4x4 t = a.Transpose();
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) EXPECT_EQ(a(row, col), t(col, row));
  }
  EXPECT_EQ(a, t.Transpose());
  // Rotation and translation keep volume; scale multiplies it, a mirror flips the sign.
  Matrix4x4 trs = Matrix4x4::TRS({4, 5, 6}, Quaternion::Euler(20, 40, 60), {2, 3, -0.5f});
  EXPECT_NEAR(-3.0f, trs.Determinant(), 1e-4f);
  EXPECT_NEAR(a.Determinant(), t.Determinant(), 1e-3f);
}

TEST(Matrix4x4, InverseTimesMatrixIsIdentity) {
  std::mt19937 rng(5);
  // The 1e-3 scale has a determinant of 1e-9, so telling singular matrices by a coarse fixed
  // cutoff on the determinant would reject it.
  std::vector<Matrix4x4> matrices = {
      Matrix4x4::TRS({10, -3, 250}, Quaternion::Euler(15, 200, -40), {0.5f, 4, 1}),
      Matrix4x4::Scale({1e-3f, 1e-3f, 1e-3f}),  // tiny but perfectly invertible
      Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000.0f) * Matrix4x4::LookAt({5, 10, -20}, {0, 0, 0}),
  };
  std::uniform_real_distribution<float> u(-2.0f, 2.0f);
  for (int i = 0; i < 10; ++i) {
    Matrix4x4 general;
    // All sixteen elements are random, bottom row included, so a shortcut meant for affine
    // matrices would not pass.
    for (float& v : general.m) v = u(rng);
    matrices.push_back(general);
  }
  for (const Matrix4x4& m : matrices) {
    std::optional<Matrix4x4> inv = m.TryInverse();
    ASSERT_TRUE(inv.has_value());
    EXPECT_TRUE(MatNear(Matrix4x4::Identity(), *inv * m, 1e-4f));
    EXPECT_TRUE(MatNear(Matrix4x4::Identity(), m * m.Inverse(), 1e-4f));
  }
}

TEST(Matrix4x4, SingularMatricesHaveNoInverse) {
  const std::vector<Matrix4x4> singular = {
      Matrix4x4::Zero(),
      Matrix4x4::Scale({1, 0, 1}),
      // Flattened after a rotation, so the determinant is rounding noise rather than exactly 0.
      Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(33, 71, 12), {2, 0, 1}) *
          Matrix4x4::Rotate(Quaternion::Euler(10, 20, 30)),
  };
  for (const Matrix4x4& m : singular) {
    EXPECT_FALSE(m.TryInverse().has_value());
    // Inverse reports failure through its value alone: the zero matrix stands where TryInverse
    // returns an empty optional.
    EXPECT_EQ(Matrix4x4::Zero(), m.Inverse());
  }
}

TEST(Matrix4x4, PerspectiveMapsFrustumToOpenGlClipSpace) {
  const float fov = 60.0f, aspect = 2.0f, n = 0.5f, f = 200.0f;
  Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
  EXPECT_TRUE(VecNear({0, 0, -1}, p.MultiplyPoint({0, 0, n})));
  EXPECT_TRUE(VecNear({0, 0, 1}, p.MultiplyPoint({0, 0, f}), 1e-4f));

  // Half the view height at distance 1, about 0.577 for 60 degrees. At z = 3 the top-right corner
  // is then at y = 1.73 and x = 3.46, twice as far out because the aspect is 2.
  float halfHeight = std::tan(fov * 0.5f * Mathf::Deg2Rad);
  for (float z : {n, 3.0f, 50.0f, f}) {
    SCOPED_TRACE(z);
    Vector3 centre = p.MultiplyPoint({0, 0, z});
    EXPECT_NEAR(0.0f, centre.x, 1e-6f);
    EXPECT_NEAR(0.0f, centre.y, 1e-6f);
    EXPECT_GT(centre.z, -1.0f - 1e-5f);
    EXPECT_LT(centre.z, 1.0f + 1e-5f);
    EXPECT_GT(ClipW(p, {0, 0, z}), 0.0f);  // in front of the camera: not clipped away
    // The frustum's top-right edge lands on the NDC corner, right on +x and up on +y.
    Vector3 corner = p.MultiplyPoint({z * halfHeight * aspect, z * halfHeight, z});
    EXPECT_NEAR(1.0f, corner.x, 1e-5f);
    EXPECT_NEAR(1.0f, corner.y, 1e-5f);
  }
  // Depth increases monotonically with distance.
  EXPECT_LT(p.MultiplyPoint({0, 0, 10}).z, p.MultiplyPoint({0, 0, 11}).z);
  // The sign of w has to be read before the divide, because the divided point no longer shows
  // which side of the camera it came from.
  EXPECT_LT(ClipW(p, {0, 0, -1}), 0.0f);  // behind the camera
}

TEST(Matrix4x4, ProjectionsRejectBadParameters) {
  struct Case {
    float fov, aspect, n, f;
  };
  // Each row breaks one rule, in the order fov, aspect, near, far. NAN needs its own row because
  // it fails every ordered comparison, so a test such as fov <= 0 would let it through.
  const std::vector<Case> bad = {{60, 1, 0, 100},  {60, 1, 10, 5},   {60, 0, 1, 100},      {0, 1, 1, 100},
                                 {180, 1, 1, 100}, {NAN, 1, 1, 100}, {60, 1, 1, INFINITY}, {60, -1, 1, 100}};
  for (const Case& c : bad) {
    Matrix4x4 m = Matrix4x4::Perspective(c.fov, c.aspect, c.n, c.f);
    EXPECT_EQ(Matrix4x4::Identity(), m);
  }
  EXPECT_EQ(Matrix4x4::Identity(), Matrix4x4::Ortho(1, 1, 0, 1, 0, 1));
  EXPECT_EQ(Matrix4x4::Identity(), Matrix4x4::Ortho(0, 1, 0, 1, 2, 2));
  EXPECT_EQ(Matrix4x4::Identity(), Matrix4x4::Ortho(0, 1, 0, NAN, 0, 1));
}

TEST(Matrix4x4, OrthoMapsBoxToUnitCube) {
  Matrix4x4 o = Matrix4x4::Ortho(-4, 6, -1, 3, 0.5f, 10.5f);
  EXPECT_TRUE(VecNear({-1, -1, -1}, o.MultiplyPoint({-4, -1, 0.5f})));
  EXPECT_TRUE(VecNear({1, 1, 1}, o.MultiplyPoint({6, 3, 10.5f})));
  // The centre of the box: (-4 + 6) / 2 = 1, (-1 + 3) / 2 = 1 and (0.5 + 10.5) / 2 = 5.5.
  EXPECT_TRUE(VecNear({0, 0, 0}, o.MultiplyPoint({1, 1, 5.5f})));
  EXPECT_EQ(1.0f, ClipW(o, {3, 2, 1}));
}

TEST(Matrix4x4, LookAtPutsTargetStraightAhead) {
  Vector3 eye{1, 2, 3};
  // Facing +x with y up: the camera's right is world -z.
  Matrix4x4 view = Matrix4x4::LookAt(eye, {4, 2, 3});
  EXPECT_TRUE(VecNear({0, 0, 3}, view.MultiplyPoint({4, 2, 3})));
  EXPECT_TRUE(VecNear({0, 0, 0}, view.MultiplyPoint(eye)));
  EXPECT_TRUE(VecNear({1, 0, 0}, view.MultiplyPoint({1, 2, 2})));
  EXPECT_TRUE(VecNear({0, 1, 0}, view.MultiplyPoint({1, 3, 3})));

  std::mt19937 rng(9);
  for (int i = 0; i < 10; ++i) {
    Vector3 from = RandomVector(rng, 50.0f), to = RandomVector(rng, 50.0f);
    Matrix4x4 v = Matrix4x4::LookAt(from, to);
    // LookAt maps world to camera, so it must equal the inverse of the camera's own pose, placed
    // at from and turned towards to.
    Matrix4x4 cameraToWorld = Matrix4x4::TRS(from, Quaternion::LookRotation(to - from), Vector3::One());
    EXPECT_TRUE(MatNear(cameraToWorld.Inverse(), v, 1e-3f));
    Vector3 ahead = v.MultiplyPoint(to);
    EXPECT_NEAR(0.0f, ahead.x, 1e-3f);
    EXPECT_NEAR(0.0f, ahead.y, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(from, to), ahead.z, 1e-3f);
  }
  // Eye on the target: no direction to look, but still a usable (finite) matrix.
  EXPECT_TRUE(AllFinite(Matrix4x4::LookAt(eye, eye)));
}

TEST(Matrix4x4, MultiplyPointDividesByW) {
  Matrix4x4 m = Matrix4x4::Identity();
  m(3, 3) = 2.0f;
  EXPECT_TRUE(VecNear({0.5f, 1, 1.5f}, m.MultiplyPoint({1, 2, 3})));
  // The 3x4 version leaves out the bottom row, so the w of 2 has no effect on it.
  EXPECT_TRUE(VecNear({1, 2, 3}, m.MultiplyPoint3x4({1, 2, 3})));
  // On the camera plane w is 0; the point comes back undivided rather than as infinities.
  Matrix4x4 p = Matrix4x4::Perspective(60, 1, 1, 10);
  Vector3 onPlane = p.MultiplyPoint({1, 1, 0});
  EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y) && std::isfinite(onPlane.z));
}

}  // namespace
}  // namespace engine
