/*
 * Keeps a polyline's points in one vector and guards access to single points: SetPosition and
 * GetPosition both go through CheckIndex, which logs and refuses a bad index, and WorldPosition
 * builds on GetPosition.
 */
#include "platform/effects/LineRenderer.h"

#include <string>

#include "platform/runtime/Transform.h"
#include "platform/base/Log.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
  if (count < 0) {
    Log::Warning("LineRenderer on \"" + sceneObject().Name + "\": position count " + std::to_string(count) +
                 " is negative; using 0");
    count = 0;
  }
  // Shrinking drops points from the end; the ones that remain keep their values.
  positions_.resize(static_cast<size_t>(count));
}

bool LineRenderer::CheckIndex(int index, const char* operation) const {
  if (index >= 0 && index < PositionCount()) return true;
  Log::Error(std::string("LineRenderer on \"") + sceneObject().Name + "\": " + operation + " index " +
             std::to_string(index) + " is outside the " + std::to_string(PositionCount()) + " points");
  return false;
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (!CheckIndex(index, "SetPosition")) return;
  positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (!CheckIndex(index, "GetPosition")) return Vector3::Zero();
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
  positions_.assign(positions.begin(), positions.end());
}

Vector3 LineRenderer::WorldPosition(int index) const {
  const Vector3 p = GetPosition(index);
  // A bad index has already become the origin here, so with UseWorldSpace off it yields the
  // object's own place in the world.
  return UseWorldSpace ? p : transform().TransformPoint(p);
}

}  // namespace engine
