#pragma once
// A ribbon behind a moving object: while emitting, each tick records the object's world
// position once it has moved MinVertexDistance from the last recorded point; every point
// drops out Time seconds (scaled) after it was recorded. The renderer reads the points,
// oldest first, and draws them with the width and colour running from start (the newest
// point, at the object) to end (the oldest). A trail that leaves the scene forgets its points, so
// a pooled object sent back in does not draw a ribbon from where it last was.
#include <span>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Component.h"

namespace engine {

class TrailRenderer : public Behaviour {
 public:
  struct Point {
    Vector3 position;  // world space
    float age = 0.0f;  // scaled seconds since it was recorded
  };

  bool Emitting = true;
  float Time = 5.0f;  // seconds a point lasts
  float MinVertexDistance = 0.1f;
  float StartWidth = 1.0f;
  float EndWidth = 1.0f;
  Color StartColor = Color::White;
  Color EndColor = Color::White;

  void Clear() { points_.clear(); }
  std::span<const Point> Points() const { return points_; }
  int PointCount() const { return static_cast<int>(points_.size()); }
  // Width and colour of a point of the given age, for the renderer.
  float WidthAt(float age) const;
  Color ColorAt(float age) const;

  void OnDisable() override { Clear(); }
  void Tick() override;

 private:
  std::vector<Point> points_;  // oldest first; grows to its steady size and stays there
};

}  // namespace engine
