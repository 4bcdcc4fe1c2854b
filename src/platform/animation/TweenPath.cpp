/*
 * Builds a spline and a table of running distance along it, then turns a fraction of the length
 * into a point. The constructor steps through OnSegment and adds up the chords; PointAtFraction
 * searches the table to get from distance back to a segment and parameter, then calls OnSegment
 * again.
 */
#include "platform/animation/TweenPath.h"

#include <algorithm>

namespace engine {

TweenPath::TweenPath(Vector3 start, std::span<const Vector3> waypoints, int resolution)
    : resolution_(std::max(1, resolution)) {
  points_.reserve(waypoints.size() + 1);
  points_.push_back(start);
  points_.insert(points_.end(), waypoints.begin(), waypoints.end());
  const size_t segments = points_.size() - 1;
  // One entry for the start plus resolution_ per segment: 3 waypoints at resolution 10 give 31.
  table_.reserve(segments * static_cast<size_t>(resolution_) + 1);
  table_.push_back(0.0f);
  Vector3 previous = start;
  for (size_t s = 0; s < segments; ++s) {
    for (int k = 1; k <= resolution_; ++k) {
      const Vector3 p = OnSegment(s, static_cast<float>(k) / static_cast<float>(resolution_));
      table_.push_back(table_.back() + Vector3::Distance(previous, p));
      previous = p;
    }
  }
}

Vector3 TweenPath::OnSegment(size_t segment, float u) const {
  const size_t last = points_.size() - 1;
  const Vector3 p1 = points_[segment];
  const Vector3 p2 = points_[segment + 1];
  // A missing neighbour is mirrored: on one axis, p1 = 0 and p2 = 4 give p0 = -4, so the starting
  // slope is (4 + 4) / 2 = 4, straight towards p2.
  const Vector3 p0 = segment > 0 ? points_[segment - 1] : p1 * 2.0f - p2;
  const Vector3 p3 = segment + 2 <= last ? points_[segment + 2] : p2 * 2.0f - p1;
  const float u2 = u * u;
  const float u3 = u2 * u;
  return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
         0.5f;
}

Vector3 TweenPath::PointAtFraction(float fraction) const {
  if (points_.empty()) return Vector3::Zero();
  if (!(fraction > 0.0f)) return points_.front();
  if (fraction >= 1.0f || points_.size() == 1) return points_.back();
  const float total = Length();
  if (!(total > 0.0f)) return points_.back();
  const float distance = fraction * total;
  // The cut just past `distance`; the point lies between it and the one before.
  const size_t upper = static_cast<size_t>(std::upper_bound(table_.begin(), table_.end(), distance) - table_.begin());
  // Rounding can bring distance up to the total, where upper_bound returns the end; the clamp then
  // picks the last piece.
  const size_t cut = std::min(upper, table_.size() - 1) - 1;
  const float piece = table_[cut + 1] - table_[cut];
  const float within = piece > 0.0f ? (distance - table_[cut]) / piece : 0.0f;
  // With resolution 10, cut 23 and within 0.5 give segment 2 and u = (3 + 0.5) / 10 = 0.35.
  const size_t segment = cut / static_cast<size_t>(resolution_);
  const float u =
      (static_cast<float>(cut % static_cast<size_t>(resolution_)) + within) / static_cast<float>(resolution_);
  return OnSegment(segment, u);
}

}  // namespace engine
