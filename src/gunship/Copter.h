#pragma once
// The hovering helicopter the player looks from. It sways on its own (a turn to a random heading
// and pitch every random period, banking into each swing), keeps the main camera's creation
// placement to put it back at GameStart, GameOver and Continue, and at the end of a stage flies
// the camera along a fixed path to a final view.
#include <utility>

#include "core/GameStateAction.h"
#include "gunship/FinalPath.h"
#include "platform/math/Curve.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"

namespace game {

class Copter : public engine::Behaviour {
 public:
  // The main camera, published for the gun and the ragdolls; set when a copter is created.
  static inline engine::Ref<engine::Camera> CopterCamera;

  // Scene data (public so that the scene builder can set it).
  float _duration = 1.0f;  // seconds of one bank swing
  engine::Ref<engine::SceneObject> _moveEffect;
  engine::Curve _deflectionAngleCurve;             // bank over normalised swing time
  float _angleMultiplier = 5.0f;                   // bank degrees per curve unit
  float _rotateSpeed = 2.0f;                       // turn factor per second; the bank's factor per frame
  std::pair<float, float> _rotateHorizontalAngle;  // size of the target heading; sign = side
  std::pair<float, float> _rotateVerticalAngle;    // target pitch
  std::pair<float, float> _rotatePeriod;           // seconds between swings
  FinalPath _finishCameraPath;

  // Stops the sway and flies the camera to its final view over 5 seconds (the win zone calls it).
  void SetFinalStage();
  void OnGameStateChanged(GameStateAction state);

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Tick() override;

  // Read-outs of the sway's state.
  engine::RoutineHandle PendulumRoutine() const { return _pendulumRoutine; }
  engine::Vector3 TargetRotation() const { return _targetRotation; }
  float RotationSide() const { return _rotationSide; }
  engine::Vector3 StartCameraPosition() const { return _startCameraPosition; }
  engine::Vector3 StartCameraRotation() const { return _startCameraRotation; }

 private:
  engine::Routine GetRotatePeriod();
  engine::Routine GetDeflection();
  void SetRotation();
  void StopPendulum();

  engine::RoutineHandle _pendulumRoutine;
  engine::Vector3 _targetRotation;
  float _rotationSide = 1.0f;
  engine::Vector3 _startCameraPosition;
  engine::Vector3 _startCameraRotation;
  engine::Subscription _onGameStateChangedSubscription;
};

}  // namespace game
