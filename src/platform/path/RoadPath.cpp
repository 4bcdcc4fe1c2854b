/*
 * Answers world-space queries from a spline kept in local space, passing each result through the
 * object's current transform, so moving the object moves the path without a rebuild.
 */
#include "platform/path/RoadPath.h"

#include <string>

#include "platform/runtime/SceneObject.h"
#include "platform/base/Log.h"

namespace engine {

bool RoadPath::SetControlPoints(std::span<const Vector3> localPoints, float sampleSpacing) {
  // Build drops the old curve before checking its input, so a failure loses the previous path too.
  if (spline_.Build(localPoints, sampleSpacing)) return true;
  Log::Error("Road path \"" + sceneObject().Name + "\" has no usable curve: " + std::string(spline_.BuildError()));
  return false;
}

Vector3 RoadPath::PointAtDistance(float distance, EndOfPath mode) const {
  return transform().TransformPoint(spline_.PointAtDistance(distance, mode));
}

Quaternion RoadPath::RotationAtDistance(float distance, EndOfPath mode) const {
  // The order matters: the spline's local rotation applies first, then the object's.
  return transform().Rotation() * spline_.RotationAtDistance(distance, mode);
}

Vector3 RoadPath::NormalAtDistance(float distance, EndOfPath mode) const {
  return transform().TransformDirection(spline_.NormalAtDistance(distance, mode));
}

Vector3 RoadPath::DirectionAtDistance(float distance, EndOfPath mode) const {
  return transform().TransformDirection(spline_.DirectionAtDistance(distance, mode));
}

float RoadPath::ClosestDistanceTo(Vector3 worldPoint) const {
  // The result is a distance along the local-space spline.
  return spline_.ClosestDistanceTo(transform().InverseTransformPoint(worldPoint));
}

}  // namespace engine
