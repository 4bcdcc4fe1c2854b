#pragma once
// Moves its object along the road by distance: every tick adds speed x frame time to the distance
// and places the object at the path's point and rotation there. The follower flagged IsPlayer
// publishes its distance and speed for the spawners and the other movers.
#include "platform/path/RoadPath.h"
#include "platform/runtime/Component.h"

namespace game {

class PathFollower : public engine::Behaviour {
 public:
  engine::Ref<engine::RoadPath> Path;
  engine::EndOfPath EndOfPathInstruction = engine::EndOfPath::Loop;
  float MovementSpeed = 5.0f;
  bool IsPlayer = false;
  // Never wrapped or clamped here: only the path query folds it back.
  float DistanceTravelled = 0.0f;

  // The player follower's distance, and its speed as it was when it was created.
  static inline float PlayerDistance = 0.0f;
  static inline float PlayerSpeed = 0.0f;

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void Tick() override;

  // Advances by one frame's travel and places the object; works on a disabled follower too.
  void Move();
  // Places the object at `distance` at once and makes it the current distance.
  void MoveTo(float distance);
  void ResetSpeed() { MovementSpeed = _origSpeed; }
  void SetPlayerDistance(float value) { PlayerDistance = value; }

  engine::Vector3 LastPlacedPosition() const { return _newPos; }

 private:
  void PlaceAt(float distance, const engine::RoadPath& path);

  float _origSpeed = 0.0f;
  engine::Vector3 _newPos;
};

}  // namespace game
