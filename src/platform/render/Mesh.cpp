#include "platform/render/Mesh.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/base/Log.h"

namespace engine {
namespace {

float PositiveOr(float value, float fallback, const char* shape, const char* what) {
  if (std::isfinite(value) && value > 0.0f) return value;
  Log::Warning(std::string("Mesh::") + shape + ": " + what + " " + std::to_string(value) + " is not positive; used " +
               std::to_string(fallback));
  return fallback;
}

int AtLeast(int value, int minimum, const char* shape, const char* what) {
  if (value >= minimum) return value;
  Log::Warning(std::string("Mesh::") + shape + ": " + what + " " + std::to_string(value) + " is below " +
               std::to_string(minimum) + "; used " + std::to_string(minimum));
  return minimum;
}

uint32_t AddVertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv) {
  m.Positions.push_back(p);
  m.Normals.push_back(n);
  m.Uvs.push_back(uv);
  return static_cast<uint32_t>(m.Positions.size() - 1);
}

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  m.Indices.push_back(a);
  m.Indices.push_back(b);
  m.Indices.push_back(c);
}

// A flat grid of cells on the plane through `origin` spanned by u and v (full extents), facing
// Cross(u, v). With that facing, (p00, p10, p01) is clockwise seen from the front.
void AddGrid(Mesh& m, Vector3 origin, Vector3 u, Vector3 v, Vector3 normal, int cells) {
  const uint32_t base = static_cast<uint32_t>(m.Positions.size());
  for (int j = 0; j <= cells; ++j) {
    for (int i = 0; i <= cells; ++i) {
      float s = static_cast<float>(i) / static_cast<float>(cells);
      float t = static_cast<float>(j) / static_cast<float>(cells);
      AddVertex(m, origin + u * s + v * t, normal, {s, t});
    }
  }
  const uint32_t row = static_cast<uint32_t>(cells + 1);
  for (int j = 0; j < cells; ++j) {
    for (int i = 0; i < cells; ++i) {
      uint32_t p00 = base + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
      uint32_t p10 = p00 + 1;
      uint32_t p01 = p00 + row;
      uint32_t p11 = p01 + 1;
      AddTriangle(m, p00, p10, p01);
      AddTriangle(m, p10, p11, p01);
    }
  }
}

// One point of a profile revolved about the y axis: its distance from the axis, its height, and
// its normal's radial and vertical parts.
struct ProfilePoint {
  float radius, y, normalRadial, normalY;
};

// Revolves a profile, listed from top to bottom, into bands around y. Rows on the axis (radius 0)
// meet in a point, so the triangle that would be degenerate there is left out.
void AddLathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
  const uint32_t base = static_cast<uint32_t>(m.Positions.size());
  const size_t rows = profile.size();
  for (size_t i = 0; i < rows; ++i) {
    const ProfilePoint& p = profile[i];
    for (int j = 0; j <= segments; ++j) {
      float angle = 2.0f * Mathf::Pi * static_cast<float>(j) / static_cast<float>(segments);
      float c = std::cos(angle), s = std::sin(angle);
      Vector3 normal = Vector3{p.normalRadial * c, p.normalY, p.normalRadial * s}.Normalized();
      AddVertex(m, {p.radius * c, p.y, p.radius * s}, normal,
                {static_cast<float>(j) / static_cast<float>(segments),
                 1.0f - static_cast<float>(i) / static_cast<float>(rows - 1)});
    }
  }
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (size_t i = 0; i + 1 < rows; ++i) {
    for (int j = 0; j < segments; ++j) {
      uint32_t a = base + static_cast<uint32_t>(i) * row + static_cast<uint32_t>(j);  // this row, this column
      uint32_t b = a + 1;                                                             // this row, next column
      uint32_t c = a + row;                                                           // next row down
      uint32_t d = c + 1;
      if (profile[i].radius > 0.0f) AddTriangle(m, a, b, c);
      if (profile[i + 1].radius > 0.0f) AddTriangle(m, b, d, c);
    }
  }
}

// A flat disc facing up (+y) or down at height y.
void AddCap(Mesh& m, float radius, float y, bool up, int segments) {
  const Vector3 normal = up ? Vector3::Up() : Vector3::Down();
  const uint32_t centre = AddVertex(m, {0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
  const uint32_t first = static_cast<uint32_t>(m.Positions.size());
  for (int j = 0; j <= segments; ++j) {
    float angle = 2.0f * Mathf::Pi * static_cast<float>(j) / static_cast<float>(segments);
    float c = std::cos(angle), s = std::sin(angle);
    AddVertex(m, {radius * c, y, radius * s}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
  }
  for (int j = 0; j < segments; ++j) {
    uint32_t p = first + static_cast<uint32_t>(j), q = p + 1;
    if (up) {
      AddTriangle(m, centre, q, p);
    } else {
      AddTriangle(m, centre, p, q);
    }
  }
}

// Quarter circles of a sphere of `radius`, from polar angle `from` to `to` (radians) in `steps`,
// lifted by `lift`. The first point is included only when `withFirst`.
void AppendArc(std::vector<ProfilePoint>& out, float radius, float from, float to, int steps, float lift,
               bool withFirst) {
  for (int k = withFirst ? 0 : 1; k <= steps; ++k) {
    float phi = from + (to - from) * static_cast<float>(k) / static_cast<float>(steps);
    float s = std::sin(phi), c = std::cos(phi);
    // sin(pi) is not exactly 0 in floats; the poles must sit on the axis.
    if (std::fabs(s) < 1e-6f) s = 0.0f;
    out.push_back({radius * s, lift + radius * c, s, c});
  }
}

}  // namespace

void Mesh::RecalculateBounds() {
  if (Positions.empty()) {
    bounds_ = {};
    return;
  }
  bounds_.Min = bounds_.Max = Positions[0];
  for (const Vector3& p : Positions) {
    bounds_.Min = {std::min(bounds_.Min.x, p.x), std::min(bounds_.Min.y, p.y), std::min(bounds_.Min.z, p.z)};
    bounds_.Max = {std::max(bounds_.Max.x, p.x), std::max(bounds_.Max.y, p.y), std::max(bounds_.Max.z, p.z)};
  }
}

bool Mesh::IsValid(std::string* problem) const {
  auto fail = [&](std::string why) {
    if (problem) *problem = std::move(why);
    return false;
  };
  if (Normals.size() != Positions.size()) {
    return fail(std::to_string(Normals.size()) + " normals for " + std::to_string(Positions.size()) + " positions");
  }
  if (!Uvs.empty() && Uvs.size() != Positions.size()) {
    return fail(std::to_string(Uvs.size()) + " uvs for " + std::to_string(Positions.size()) + " positions");
  }
  if (Indices.size() % 3 != 0) return fail(std::to_string(Indices.size()) + " indices is not whole triangles");
  for (size_t i = 0; i < Indices.size(); ++i) {
    if (Indices[i] >= Positions.size()) {
      return fail("index " + std::to_string(i) + " is " + std::to_string(Indices[i]) + ", past " +
                  std::to_string(Positions.size()) + " positions");
    }
  }
  return true;
}

Mesh Mesh::Box(Vector3 size) {
  size = {PositiveOr(size.x, 1.0f, "Box", "width"), PositiveOr(size.y, 1.0f, "Box", "height"),
          PositiveOr(size.z, 1.0f, "Box", "depth")};
  const Vector3 h = size * 0.5f;
  Mesh m;
  m.Name = "Box";
  // Each face spans u and v with Cross(u, v) its outward normal, from the corner at -u - v.
  struct Face {
    Vector3 normal, u, v;
  };
  const Vector3 X = Vector3::Right(), Y = Vector3::Up(), Z = Vector3::Forward();
  const Face faces[6] = {{X, Y, Z}, {-X, Z, Y}, {Y, Z, X}, {-Y, X, Z}, {Z, X, Y}, {-Z, Y, X}};
  for (const Face& f : faces) {
    Vector3 u = Vector3::Scale(f.u, size), v = Vector3::Scale(f.v, size);
    Vector3 centre = Vector3::Scale(f.normal, h);
    AddGrid(m, centre - u * 0.5f - v * 0.5f, u, v, f.normal, 1);
  }
  m.RecalculateBounds();
  return m;
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
  radius = PositiveOr(radius, 0.5f, "Cylinder", "radius");
  height = PositiveOr(height, 1.0f, "Cylinder", "height");
  segments = AtLeast(segments, 3, "Cylinder", "segments");
  const float h = height * 0.5f;
  Mesh m;
  m.Name = "Cylinder";
  AddLathe(m, {{radius, h, 1.0f, 0.0f}, {radius, -h, 1.0f, 0.0f}}, segments);
  AddCap(m, radius, h, true, segments);
  AddCap(m, radius, -h, false, segments);
  m.RecalculateBounds();
  return m;
}

Mesh Mesh::Sphere(float radius, int rings, int segments) {
  radius = PositiveOr(radius, 0.5f, "Sphere", "radius");
  rings = AtLeast(rings, 2, "Sphere", "rings");
  segments = AtLeast(segments, 3, "Sphere", "segments");
  std::vector<ProfilePoint> profile;
  AppendArc(profile, radius, 0.0f, Mathf::Pi, rings, 0.0f, true);
  Mesh m;
  m.Name = "Sphere";
  AddLathe(m, profile, segments);
  m.RecalculateBounds();
  return m;
}

Mesh Mesh::Capsule(float radius, float height, int segments, int capRings) {
  radius = PositiveOr(radius, 0.5f, "Capsule", "radius");
  height = PositiveOr(height, 2.0f * radius, "Capsule", "height");
  segments = AtLeast(segments, 3, "Capsule", "segments");
  capRings = AtLeast(capRings, 1, "Capsule", "cap rings");
  const float straight = std::max(0.0f, height * 0.5f - radius);  // half the cylinder part
  std::vector<ProfilePoint> profile;
  AppendArc(profile, radius, 0.0f, Mathf::Pi * 0.5f, capRings, straight, true);
  // The bottom cap starts again at the equator, so the straight part is one band between them.
  AppendArc(profile, radius, Mathf::Pi * 0.5f, Mathf::Pi, capRings, -straight, straight > 0.0f);
  Mesh m;
  m.Name = "Capsule";
  AddLathe(m, profile, segments);
  m.RecalculateBounds();
  return m;
}

Mesh Mesh::Plane(float width, float depth, int subdivisions) {
  width = PositiveOr(width, 1.0f, "Plane", "width");
  depth = PositiveOr(depth, 1.0f, "Plane", "depth");
  subdivisions = AtLeast(subdivisions, 1, "Plane", "subdivisions");
  Mesh m;
  m.Name = "Plane";
  // Cross(+z, +x) = +y: the grid faces up.
  const Vector3 u{0.0f, 0.0f, depth}, v{width, 0.0f, 0.0f};
  AddGrid(m, u * -0.5f + v * -0.5f, u, v, Vector3::Up(), subdivisions);
  m.RecalculateBounds();
  return m;
}

}  // namespace engine
