/*
 * Two inputs, drags and the held aim, add to one clamped target x, and the same tick then eases
 * the object part of the way there. Touches are handled first, so when both act in one tick their
 * pushes add up. Game state changes switch the component on and off: GameStart also recentres it,
 * while Continue leaves the target where it was.
 */
#include "movement/PlayerMovement.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "platform/input/Controls.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"

namespace game {

void PlayerMovement::OnCreate() {
  ResetPosition();
  // Tick writes this height back every time, so a local y set elsewhere later does not last.
  _origPosY = transform().LocalPosition().y;
  _onGameStateChangeSubscription =
      GameEvents::Instance().OnGameStateChange.Listen(engine::Handler::Of<&PlayerMovement::OnGameStateChange>(this));
}

void PlayerMovement::ResetPosition() {
  _targetPositionX = 0.0f;
  transform().SetLocalPosition({0.0f, transform().LocalPosition().y, 0.0f});
}

void PlayerMovement::OnGameStateChange(GameStateAction state) {
  switch (state) {
    case GameStateAction::GameStart:
      ResetPosition();
      SetEnabled(true);
      break;
    case GameStateAction::FirstGameOver:
    case GameStateAction::GameOver:
      SetEnabled(false);
      // A drag cut off by the loss must not carry over: with _touching still true, the next run's
      // first Began would be ignored.
      _touching = false;
      _held = false;
      break;
    case GameStateAction::Continue: SetEnabled(true); break;
    default: break;
  }
}

void PlayerMovement::Tick() {
  const float dt = engine::Time::DeltaTime();
  for (const engine::Touch& touch : engine::Input::Touches()) {
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        // A second finger going down during a drag is not a new drag.
        if (_touching) break;
        _touching = true;
        _initTouch = touch;
        GameEvents::ControlAction(PlayerControlAction::StartedMoving);
        break;
      case engine::TouchPhase::Moved:
        // Measured against the touch recorded last, whichever finger that was.
        _targetPositionX += (touch.position.x - _initTouch.position.x) * dt * Speed;
        // Overshoot is dropped at once, so a finger that turns back at the edge moves the target
        // straight away.
        _targetPositionX = std::clamp(_targetPositionX, -MapWidth, MapWidth);
        _initTouch = touch;
        GameEvents::ControlAction(PlayerControlAction::StartedMoving);
        break;
      case engine::TouchPhase::Ended:
        _touching = false;
        GameEvents::ControlAction(PlayerControlAction::StoppedMoving);
        break;
      case engine::TouchPhase::Stationary:
      case engine::TouchPhase::Canceled: break;
    }
  }
  // Keys and sticks steer as a drag does, at a steady rate while held.
  const float held = engine::Controls::Aim().x;
  if (held != 0.0f) {
    _targetPositionX = std::clamp(_targetPositionX + held * HeldSpeed * dt, -MapWidth, MapWidth);
    _held = true;
    GameEvents::ControlAction(PlayerControlAction::StartedMoving);
  } else if (_held) {
    _held = false;
    // With a finger still down the player is still steering, and that touch's Ended sends the
    // stop.
    if (!_touching) GameEvents::ControlAction(PlayerControlAction::StoppedMoving);
  }
  // With LagSpeed 10 and a 0.02 s tick, x covers a fifth of the gap: from 0 towards 5 it goes to
  // 1, then 1.8.
  const float x = engine::Mathf::Lerp(transform().LocalPosition().x, _targetPositionX, dt * LagSpeed);
  transform().SetLocalPosition({x, _origPosY, 0.0f});
}

}  // namespace game
