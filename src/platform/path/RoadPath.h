#pragma once
// The road path component: a closed spline through control points in its object's local space,
// answering length and the world point, rotation and normal at a distance. A distance outside
// [0, length] is read by the end-of-path mode (see SplinePath::FoldFraction).
#include <span>
#include <vector>

#include "platform/path/SplinePath.h"
#include "platform/runtime/Component.h"

namespace engine {

class RoadPath : public Component {
 public:
  // Rebuilds the spline; fewer than three distinct points leave an empty path and log an error.
  bool SetControlPoints(std::span<const Vector3> localPoints, float sampleSpacing = 0.5f);

  float Length() const { return spline_.Length(); }
  bool IsEmpty() const { return spline_.Empty(); }
  Vector3 PointAtDistance(float distance, EndOfPath mode = EndOfPath::Loop) const;
  // Faces along travel; its up is the path's normal (horizontal, to the right of travel).
  Quaternion RotationAtDistance(float distance, EndOfPath mode = EndOfPath::Loop) const;
  Vector3 NormalAtDistance(float distance, EndOfPath mode = EndOfPath::Loop) const;
  Vector3 DirectionAtDistance(float distance, EndOfPath mode = EndOfPath::Loop) const;
  float ClosestDistanceTo(Vector3 worldPoint) const;

  const SplinePath& Spline() const { return spline_; }

 private:
  SplinePath spline_;
};

}  // namespace engine
