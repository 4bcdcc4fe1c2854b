#include "content/RoadShape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/math/Mathf.h"

namespace content {

using engine::Vector3;

void RoadPiece::Fields(engine::FieldVisitor& v) {
  v.Field("length", Length, engine::Need::Required, {1.0f, 5000.0f});
  v.Field("turn", Turn, engine::Need::Required, {-360.0f, 360.0f});
}

namespace {

// Whole numbers in full, others to four figures.
std::string Num(float value) {
  char text[32];
  const double v = static_cast<double>(value);
  const bool whole = std::fabs(v - std::round(v)) < 1e-3 && std::fabs(v) < 1e9;
  std::snprintf(text, sizeof text, whole ? "%.0f" : "%.4g", v);
  return text;
}

// The road laid piece by piece, flat, from the origin heading along +z: each point with its
// distance along the road and the piece it lies on. The last point is the end.
struct Laid {
  std::vector<Vector3> points{Vector3::Zero()};
  std::vector<float> along{0.0f};
  std::vector<size_t> piece{0};
  float turned = 0.0f;  // degrees
  float Length() const { return along.back(); }
};

Laid Lay(const std::vector<RoadPiece>& pieces, float step) {
  Laid laid;
  float heading = 0.0f;  // radians from +z towards +x: a turn to the right
  Vector3 at = Vector3::Zero();
  for (size_t i = 0; i < pieces.size(); ++i) {
    const RoadPiece& p = pieces[i];
    const int steps = std::max(1, static_cast<int>(std::ceil(p.Length / step)));
    const float length = p.Length / static_cast<float>(steps);
    const float turn = p.Turn * engine::Mathf::Deg2Rad / static_cast<float>(steps);
    for (int k = 0; k < steps; ++k) {
      // Each step heads the way the road faces halfway along it, so an arc's chords stay on it.
      const float middle = heading + turn * 0.5f;
      at = at + Vector3{std::sin(middle), 0.0f, std::cos(middle)} * length;
      heading += turn;
      laid.points.push_back(at);
      laid.along.push_back(laid.Length() + length);
      laid.piece.push_back(i);
    }
    laid.turned += p.Turn;
  }
  return laid;
}

// Spreads the gap between the end and the start along the road, so the end meets the start.
void Close(Laid& laid) {
  const Vector3 gap = laid.points.back() - laid.points.front();
  const float length = laid.Length();
  if (length <= 0.0f) return;
  for (size_t i = 0; i < laid.points.size(); ++i) laid.points[i] = laid.points[i] - gap * (laid.along[i] / length);
}

struct Bounds {
  Vector3 min, max;
};

Bounds BoundsOf(const std::vector<Vector3>& points) {
  Bounds b{points.front(), points.front()};
  for (const Vector3& p : points) {
    b.min = {std::min(b.min.x, p.x), 0.0f, std::min(b.min.z, p.z)};
    b.max = {std::max(b.max.x, p.x), 0.0f, std::max(b.max.z, p.z)};
  }
  return b;
}

bool TurnsOnce(float turned) { return std::fabs(std::fabs(turned) - 360.0f) <= 0.5f; }

}  // namespace

std::vector<engine::DataProblem> RoadProblems(const std::vector<RoadPiece>& pieces, const std::string& at) {
  std::vector<engine::DataProblem> problems;
  if (pieces.empty()) return {{at, "should hold at least one piece"}};
  for (size_t i = 0; i < pieces.size(); ++i) {
    const RoadPiece& p = pieces[i];
    if (p.Turn == 0.0f) continue;
    const float radius = p.Length / (std::fabs(p.Turn) * engine::Mathf::Deg2Rad);
    if (radius < kRoadMinRadius) {
      problems.push_back({at + "[" + std::to_string(i) + "].turn",
                          "bends " + Num(p.Turn) + " degrees in " + Num(p.Length) + " units, a radius of " +
                              Num(radius) + "; the road takes no bend tighter than " + Num(kRoadMinRadius)});
    }
  }
  float length = 0.0f;
  for (const RoadPiece& p : pieces) length += p.Length;
  if (length > kRoadMaxLength) {
    problems.push_back({at, "is " + Num(length) + " units long; a road is at most " + Num(kRoadMaxLength)});
    return problems;
  }
  Laid laid = Lay(pieces, 4.0f);  // the clearance check below counts on steps of 4 at most
  if (!TurnsOnce(laid.turned)) {
    problems.push_back({at, "turns " + Num(laid.turned) + " degrees in all; a loop turns 360 (or -360)"});
    return problems;
  }
  const float gap = Vector3::Distance(laid.points.back(), laid.points.front());
  const float allowed = laid.Length() * 0.01f;
  if (gap > allowed) {
    problems.push_back({at, "ends " + Num(gap) + " units from its start; a loop of " + Num(laid.Length()) +
                                " should end within " + Num(allowed) + " of it"});
    return problems;
  }
  Close(laid);
  // Two points further apart along the road than any bend it may take brings together belong to
  // two stretches of road, which must not touch.
  const float separate = 40.0f;
  const size_t count = laid.points.size() - 1;  // the end is the start
  constexpr float kStep = 4.0f;
  for (size_t i = 0; i < count; ++i) {
    for (size_t j = i + 1; j < count;) {
      const float apart = laid.along[j] - laid.along[i];
      if (std::min(apart, laid.Length() - apart) <= separate) {
        ++j;
        continue;
      }
      const float distance = Vector3::Distance(laid.points[i], laid.points[j]);
      if (distance >= kRoadClearance) {
        // The points are at most a step apart: none of the next few can come near enough.
        j += 1 + static_cast<size_t>((distance - kRoadClearance) / kStep);
        continue;
      }
      problems.push_back({at + "[" + std::to_string(laid.piece[i]) + "]",
                          "comes within " + Num(distance) + " units of piece " + std::to_string(laid.piece[j]) +
                              " (stretches of road keep " + Num(kRoadClearance) + " apart)"});
      return problems;
    }
  }
  const Bounds bounds = BoundsOf(laid.points);
  const float reach = std::max(bounds.max.x - bounds.min.x, bounds.max.z - bounds.min.z) * 0.5f;
  if (reach > kRoadReach) {
    problems.push_back({at, "reaches " + Num(reach) + " units from the middle of the ground; the road keeps within " +
                                Num(kRoadReach)});
  }
  return problems;
}

std::vector<Vector3> RoadPoints(const std::vector<RoadPiece>& pieces, float step) {
  if (pieces.empty() || !(step > 0.0f)) return {};
  Laid laid = Lay(pieces, step);
  Close(laid);
  laid.points.pop_back();  // the end is the start
  const Bounds bounds = BoundsOf(laid.points);
  const Vector3 middle = (bounds.min + bounds.max) * 0.5f;
  for (Vector3& p : laid.points) p = p - middle;
  return laid.points;
}

}  // namespace content
