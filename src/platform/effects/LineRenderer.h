#pragma once
// A polyline for the renderer: a list of points in world space (or in the object's own space
// when UseWorldSpace is off), drawn with width and colour running from the first point to the
// last. Out-of-range indices are reported and change nothing.
#include <span>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Component.h"

namespace engine {

class LineRenderer : public Behaviour {
 public:
  float StartWidth = 1.0f;
  float EndWidth = 1.0f;
  Color StartColor = Color::White;
  Color EndColor = Color::White;
  bool UseWorldSpace = true;

  int PositionCount() const { return static_cast<int>(positions_.size()); }
  // Growing adds points at the origin; a negative count is reported and read as 0.
  void SetPositionCount(int count);
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;  // the origin for an index out of range
  void SetPositions(std::span<const Vector3> positions);
  std::span<const Vector3> Positions() const { return positions_; }
  // A point in world space, whichever space the line is kept in.
  Vector3 WorldPosition(int index) const;

 private:
  bool CheckIndex(int index, const char* operation) const;

  std::vector<Vector3> positions_;
};

}  // namespace engine
