#pragma once
// The curve a path tween follows: a Catmull-Rom spline through a start point and then each
// waypoint in order, measured by arc length so that a tween can cross it at an even speed.
// Each segment is cut into `resolution` pieces to measure it; more pieces, evener speed.
#include <span>
#include <vector>

#include "platform/math/Vector3.h"

namespace engine {

class TweenPath {
 public:
  TweenPath() = default;
  // The ends are continued by mirroring their neighbours, so the curve runs straight out of the
  // start and into the last waypoint. A resolution below 1 is read as 1.
  TweenPath(Vector3 start, std::span<const Vector3> waypoints, int resolution);

  float Length() const { return table_.empty() ? 0.0f : table_.back(); }
  // The point `fraction` (0..1) of the way along by distance; exactly the start at 0 and exactly
  // the last waypoint at 1.
  Vector3 PointAtFraction(float fraction) const;

 private:
  Vector3 OnSegment(size_t segment, float u) const;

  std::vector<Vector3> points_;  // start, then the waypoints
  std::vector<float> table_;     // distance along the curve at each measuring cut
  int resolution_ = 1;
};

}  // namespace engine
