// The procedural shapes: valid arrays, outward unit normals, clockwise-from-outside winding,
// closed surfaces of the right volume, and bounds.
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/math/MathTestUtil.h"
#include "platform/base/Log.h"

namespace engine {
namespace {

using mathtest::VecNear;

// Builds one table of closed shapes with their exact volumes and bounds, then runs the same
// geometric checks over each entry. Normals are compared with the direction from the centre,
// winding with the normals, and the summed volume with the formula. The flat plane, the validity
// messages and the handling of bad sizes have tests of their own.
constexpr float kPi = Mathf::Pi;

struct Shape {
  std::string name;
  Mesh mesh;
  float volume;     // exact for flat shapes, of the smooth shape for round ones
  float volumeTol;  // relative
  Vector3 size;     // of the bounds
};

// The capsule's height includes its caps: radius 0.5 and height 3 leave a cylinder 2 long plus one
// sphere of radius 0.5. A height below twice the radius gives a plain sphere, so the squat one is
// 2 high, not 1. The tolerances allow for facets: 48 sides lose about 0.3% of a circle's area.
std::vector<Shape> Shapes() {
  return {
      {"box", Mesh::Box({2, 3, 4}), 24.0f, 1e-5f, {2, 3, 4}},
      // Round shapes are polygons inside the smooth ones: a little less volume.
      {"cylinder", Mesh::Cylinder(0.5f, 2.0f, 48), kPi * 0.25f * 2.0f, 0.01f, {1, 2, 1}},
      {"sphere", Mesh::Sphere(1.5f, 24, 48), 4.0f / 3.0f * kPi * 3.375f, 0.02f, {3, 3, 3}},
      {"capsule", Mesh::Capsule(0.5f, 3.0f, 48, 12), kPi * 0.25f * 2.0f + 4.0f / 3.0f * kPi * 0.125f, 0.02f, {1, 3, 1}},
      {"squat capsule is a sphere", Mesh::Capsule(1.0f, 1.0f, 32, 8), 4.0f / 3.0f * kPi, 0.03f, {2, 2, 2}},
  };
}

TEST(MeshTest, EveryShapeIsValidWithOutwardUnitNormals) {
  for (const Shape& s : Shapes()) {
    const Mesh& m = s.mesh;
    std::string problem;
    EXPECT_TRUE(m.IsValid(&problem)) << s.name << ": " << problem;
    ASSERT_GT(m.TriangleCount(), 0u) << s.name;
    ASSERT_EQ(m.Uvs.size(), m.VertexCount()) << s.name;
    const Vector3 centre = m.GetBounds().Center();
    for (size_t i = 0; i < m.VertexCount(); ++i) {
      EXPECT_NEAR(m.Normals[i].Magnitude(), 1.0f, 1e-4f) << s.name << " vertex " << i;
      // Comparing with the direction from the centre works because these shapes are convex and
      // centred; a concave shape could fail it with correct normals.
      EXPECT_GT(Vector3::Dot(m.Normals[i], m.Positions[i] - centre), 0.0f)
          << s.name << " vertex " << i << " has a normal pointing inwards";
    }
  }
}

TEST(MeshTest, FacesAreClockwiseFromOutsideAndCloseTheirVolume) {
  for (const Shape& s : Shapes()) {
    const Mesh& m = s.mesh;
    double signedVolume = 0.0;
    for (size_t t = 0; t < m.TriangleCount(); ++t) {
      const uint32_t ia = m.Indices[3 * t], ib = m.Indices[3 * t + 1], ic = m.Indices[3 * t + 2];
      const Vector3 a = m.Positions[ia], b = m.Positions[ib], c = m.Positions[ic];
      // In this winding the cross product of the two edges points out of the surface, and its
      // length is twice the triangle's area.
      const Vector3 face = Vector3::Cross(b - a, c - a);
      // A triangle without area has no direction, so the winding check below would mean nothing.
      // Collapsed triangles at a sphere's poles would be caught here.
      ASSERT_GT(face.Magnitude(), 1e-7f) << s.name << " triangle " << t << " is degenerate";
      // Clockwise seen from outside: the face normal agrees with the vertex normals.
      const Vector3 n = m.Normals[ia] + m.Normals[ib] + m.Normals[ic];
      EXPECT_GT(Vector3::Dot(face, n), 0.0f) << s.name << " triangle " << t << " is wound the wrong way";
      // Adds the signed volume of the tetrahedron between the origin and this triangle. For the 2
      // x 3 x 4 box, the 3 x 4 face at x = 1 gives 12 * 1 / 3 = 4, each of the three pairs of
      // faces gives 8, and the total is 24.
      signedVolume += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
    }
    // Only a closed surface wound the same way everywhere encloses its whole volume.
    EXPECT_NEAR(signedVolume, s.volume, s.volume * s.volumeTol) << s.name;
    // The check above would also accept a slightly larger volume. This one leaves room only for
    // float rounding.
    EXPECT_LE(signedVolume, s.volume * (1.0 + 1e-5)) << s.name << " should sit inside the smooth shape";
    EXPECT_TRUE(VecNear(s.size, m.GetBounds().Size(), 1e-4f)) << s.name;
    EXPECT_TRUE(VecNear(Vector3::Zero(), m.GetBounds().Center(), 1e-4f)) << s.name;
  }
}

TEST(MeshTest, PlaneFacesUpAndIsWoundClockwiseSeenFromAbove) {
  // Three cells a side make 3 * 3 * 2 = 18 triangles over a shared grid of 4 * 4 = 16 vertices.
  Mesh m = Mesh::Plane(4.0f, 6.0f, 3);
  EXPECT_TRUE(m.IsValid());
  EXPECT_EQ(m.TriangleCount(), 18u);
  EXPECT_EQ(m.VertexCount(), 16u);
  for (const Vector3& n : m.Normals) EXPECT_TRUE(VecNear(Vector3::Up(), n));
  for (size_t t = 0; t < m.TriangleCount(); ++t) {
    const Vector3 a = m.Positions[m.Indices[3 * t]], b = m.Positions[m.Indices[3 * t + 1]],
                  c = m.Positions[m.Indices[3 * t + 2]];
    // For a = (0, 0, 0), b = (0, 0, 1), c = (1, 0, 0) the cross product is (0, 1, 0): up.
    EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f) << "triangle " << t;
  }
  EXPECT_TRUE(VecNear({4, 0, 6}, m.GetBounds().Size()));
}

TEST(MeshTest, IsValidNamesTheFirstProblem) {
  Mesh m = Mesh::Box({1, 1, 1});
  std::string problem;
  // Valid indices run from 0 to 23, so the vertex count itself is the first one out of range. A
  // box has 24 positions because each of its 6 faces keeps its own 4 corners.
  m.Indices.back() = static_cast<uint32_t>(m.VertexCount());
  EXPECT_FALSE(m.IsValid(&problem));
  EXPECT_NE(problem.find("past 24 positions"), std::string::npos) << problem;
  // Start again from a sound box each time, so that the problem reported is the one just made.
  m = Mesh::Box({1, 1, 1});
  m.Normals.pop_back();
  EXPECT_FALSE(m.IsValid(&problem));
  EXPECT_NE(problem.find("normals"), std::string::npos) << problem;
  m = Mesh::Box({1, 1, 1});
  // One index short, the list no longer divides into triangles.
  m.Indices.pop_back();
  EXPECT_FALSE(m.IsValid(&problem));
}

TEST(MeshTest, BadSizesAreReportedAndStillMakeAShape) {
  LogCapture log;
  Mesh box = Mesh::Box({-1, 2, std::nanf("")});
  Mesh cylinder = Mesh::Cylinder(0.5f, 1.0f, 2);
  Mesh sphere = Mesh::Sphere(0.0f, 1, 1);
  // One warning per bad argument: two for the box, one for the cylinder's side count, three for
  // the sphere.
  EXPECT_EQ(log.Count(LogLevel::Warning), 6u);
  EXPECT_TRUE(box.IsValid() && cylinder.IsValid() && sphere.IsValid());
  // Only the bad sides are replaced, by 1; the valid 2 is kept.
  EXPECT_TRUE(VecNear({1, 2, 1}, box.GetBounds().Size()));
  EXPECT_GT(sphere.TriangleCount(), 0u);
}

}  // namespace
}  // namespace engine
