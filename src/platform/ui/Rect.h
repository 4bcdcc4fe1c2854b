#pragma once
// An axis-aligned rectangle: x, y is its bottom-left corner (screen and canvas space both grow
// up and to the right), width and height its size.
#include "platform/math/Vector2.h"

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
  static constexpr Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 Min() const { return {x, y}; }
  constexpr Vector2 Max() const { return {x + width, y + height}; }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 Size() const { return {width, height}; }

  // Includes the bottom and left edges, excludes the top and right, so that rectangles that
  // tile a row never both claim a point on their shared edge.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  // Every coordinate times s (canvas units to pixels).
  constexpr Rect Scaled(float s) const { return {x * s, y * s, width * s, height * s}; }

  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
