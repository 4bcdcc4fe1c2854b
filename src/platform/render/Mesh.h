#pragma once
// Triangle geometry in the object's local space, plus builders for the procedural low-poly shapes.
//
// Winding: a front face is wound clockwise as seen from outside, the left-handed convention; for
// a triangle (a, b, c), Cross(b - a, c - a) points out of the surface, the way its normals point.
// (Our projection does not mirror, so the GL renderer culls with glFrontFace(GL_CW).)
// Every builder centres its shape on the origin; round shapes stand along y.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class Mesh {
 public:
  struct Bounds {
    Vector3 Min;
    Vector3 Max;
    Vector3 Center() const { return (Min + Max) * 0.5f; }
    Vector3 Size() const { return Max - Min; }
  };

  std::string Name;
  std::vector<Vector3> Positions;
  std::vector<Vector3> Normals;   // one per position, unit length
  std::vector<Vector2> Uvs;       // one per position, or empty
  std::vector<uint32_t> Indices;  // three per triangle, each < Positions.size()

  size_t VertexCount() const { return Positions.size(); }
  size_t TriangleCount() const { return Indices.size() / 3; }

  // Box around every position; call after editing Positions (the builders do).
  void RecalculateBounds();
  const Bounds& GetBounds() const { return bounds_; }

  // False, with the first problem in `problem`, when the arrays do not agree (normals or uvs of
  // another length, an index count not a multiple of 3, an index out of range).
  bool IsValid(std::string* problem = nullptr) const;

  // Builders. A size that is not positive, or too few segments, is reported and replaced by the
  // smallest usable value, so a shape always comes out.
  static Mesh Box(Vector3 size);
  // Side, top and bottom caps; `segments` around (at least 3).
  static Mesh Cylinder(float radius, float height, int segments = 16);
  // Latitude-longitude sphere: `rings` bands from pole to pole (at least 2), `segments` around.
  static Mesh Sphere(float radius, int rings = 8, int segments = 16);
  // `height` is the full height, caps included; one shorter than 2 x radius gives a sphere.
  static Mesh Capsule(float radius, float height, int segments = 16, int capRings = 4);
  // Flat, facing +y, width along x and depth along z, split into `subdivisions` squares a side.
  static Mesh Plane(float width, float depth, int subdivisions = 1);

 private:
  Bounds bounds_;
};

}  // namespace engine
