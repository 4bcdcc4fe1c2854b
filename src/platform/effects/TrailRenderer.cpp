#include "platform/effects/TrailRenderer.h"

#include <algorithm>

#include "platform/base/Time.h"
#include "platform/runtime/Transform.h"

namespace engine {
namespace {

constexpr float kMostPointsReserved = 1024.0f;

float AgeFraction(float age, float lifetime) { return lifetime > 0.0f ? Mathf::Clamp01(age / lifetime) : 1.0f; }

}  // namespace

float TrailRenderer::WidthAt(float age) const { return Mathf::Lerp(StartWidth, EndWidth, AgeFraction(age, Time)); }

Color TrailRenderer::ColorAt(float age) const { return Color::Lerp(StartColor, EndColor, AgeFraction(age, Time)); }

void TrailRenderer::Tick() {
  const float dt = engine::Time::DeltaTime();
  if (dt > 0.0f) {
    for (Point& p : points_) p.age += dt;
    // Ages only grow and the oldest comes first, so the expired points are a prefix.
    const auto firstLive =
        std::find_if(points_.begin(), points_.end(), [this](const Point& p) { return p.age < Time; });
    points_.erase(points_.begin(), firstLive);
  }
  if (!Emitting || !(Time > 0.0f)) return;
  // A point a frame at most, each living `Time`: room for that many, made once, so a trail
  // that starts emitting in the middle of a stage does not grow its list a point at a time.
  if (points_.capacity() == 0 && dt > 0.0f) {
    points_.reserve(static_cast<size_t>(std::min(Time / dt, kMostPointsReserved)) + 2);
  }
  const Vector3 here = transform().Position();
  const float minDistance = std::max(0.0f, MinVertexDistance);
  if (!points_.empty() && Vector3::Distance(points_.back().position, here) < minDistance) return;
  if (!points_.empty() && minDistance == 0.0f && points_.back().position == here) return;
  points_.push_back(Point{here, 0.0f});
}

}  // namespace engine
