#pragma once
// The touch mover: horizontal finger drags push a target x left and right within MapWidth, and
// the object eases its local x towards it every tick. A held aim (arrow keys, A and D, a pad's
// stick or direction pad) pushes the same target at a steady rate, as a drag does. It broadcasts
// the player's control actions (StartedMoving, StoppedMoving), which the ridden biker hears.
#include "core/GameStateAction.h"
#include "platform/input/Input.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"

namespace game {

class PlayerMovement : public engine::Behaviour {
 public:
  // Target travel per screen pixel of finger travel, times frame time.
  float Speed = 0.75f;
  // Half-width of the target range.
  float MapWidth = 6.0f;
  // Rate, per second, of easing towards the target.
  float LagSpeed = 10.0f;
  // Target travel per second with the held aim full over to one side.
  float HeldSpeed = 12.0f;

  void OnCreate() override;
  void Tick() override;

  // Back to the centre line at once.
  void ResetPosition();
  void OnGameStateChange(GameStateAction state);

  float TargetPositionX() const { return _targetPositionX; }
  bool Touching() const { return _touching; }

 private:
  engine::Touch _initTouch;
  bool _touching = false;
  bool _held = false;  // the held aim moved the target last tick
  float _targetPositionX = 0.0f;
  float _origPosY = 0.0f;
  engine::Subscription _onGameStateChangeSubscription;
};

}  // namespace game
