/*
 * Turns a distance along the road into a position and rotation, either by a frame's travel in Move
 * or by a direct jump in MoveTo. Both do nothing without a path, leaving the distance and the
 * published player distance as they were.
 */
#include "movement/PathFollower.h"

#include "platform/runtime/Fields.h"
#include "platform/base/Time.h"

namespace game {

using engine::Quaternion;

void PathFollower::OnCreate() {
  _origSpeed = MovementSpeed;
  if (IsPlayer) {
    PlayerSpeed = MovementSpeed;
    PlayerDistance = DistanceTravelled;
  }
}

void PathFollower::Tick() { Move(); }

void PathFollower::Move() {
  const engine::RoadPath* path = Path.Get();
  if (!path) return;
  // At speed 5 and a frame of 0.02 seconds this adds 0.1.
  DistanceTravelled += MovementSpeed * engine::Time::DeltaTime();
  PlaceAt(DistanceTravelled, *path);
  if (IsPlayer) PlayerDistance = DistanceTravelled;
}

void PathFollower::MoveTo(float distance) {
  const engine::RoadPath* path = Path.Get();
  if (!path) return;
  PlaceAt(distance, *path);
  DistanceTravelled = distance;
  if (IsPlayer) PlayerDistance = distance;
}

void PathFollower::PlaceAt(float distance, const engine::RoadPath& path) {
  // The path's up is its sideways normal; a quarter turn about forward stands the object upright.
  static const Quaternion kUpright = Quaternion::Euler(0.0f, 0.0f, 90.0f);
  _newPos = path.PointAtDistance(distance, EndOfPathInstruction);
  // Multiplying on the right applies the quarter turn in the path's local frame, about its own
  // forward.
  transform().SetPositionAndRotation(_newPos, path.RotationAtDistance(distance, EndOfPathInstruction) * kUpright);
}

void PathFollower::Fields(engine::FieldVisitor& v) { v.Reference("Path", Path, engine::kRequired); }

}  // namespace game
