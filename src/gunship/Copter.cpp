#include "gunship/Copter.h"

#include "core/GameEvents.h"
#include "platform/runtime/Fields.h"
#include "platform/animation/Tweens.h"
#include "platform/base/Time.h"
#include "platform/services/Random.h"

namespace game {

using engine::Quaternion;
using engine::Time;
using engine::Vector3;

namespace {

constexpr float kFinalFlightSeconds = 5.0f;
constexpr int kFinalPathResolution = 10;

// GameStart, GameOver and Continue put the camera back and restart the sway.
bool RestartsSway(GameStateAction state) {
  const int value = static_cast<int>(state);
  return value >= 0 && value <= 4 && ((0x1a >> value) & 1) != 0;
}

}  // namespace

void Copter::OnCreate() {
  CopterCamera = engine::Camera::Main();
  if (!CopterCamera) return;
  const engine::Transform& camera = CopterCamera->transform();
  _startCameraPosition = camera.LocalPosition();
  _startCameraRotation = camera.LocalEulerAngles();
}

void Copter::OnEnable() {
  _onGameStateChangedSubscription =
      GameEvents::Instance().OnGameStateChange.Listen(engine::Handler::Of<&Copter::OnGameStateChanged>(this));
}

void Copter::OnDisable() { _onGameStateChangedSubscription.Reset(); }

// Heading and pitch close a fixed share of the gap each second; the bank is the swing's.
void Copter::Tick() {
  engine::Transform& t = transform();
  const Quaternion target = Quaternion::Euler(_targetRotation.x, _targetRotation.y, t.LocalEulerAngles().z);
  t.SetLocalRotation(
      Quaternion::Lerp(t.LocalRotation(), target, engine::Mathf::Clamp01(_rotateSpeed * Time::DeltaTime())));
}

void Copter::SetRotation() {
  const float x = engine::Random::Range(_rotateVerticalAngle.first, _rotateVerticalAngle.second);
  const float y = engine::Random::Range(_rotateHorizontalAngle.first, _rotateHorizontalAngle.second) * _rotationSide;
  _targetRotation = Vector3(x, y, 0.0f);
}

engine::Routine Copter::GetRotatePeriod() {
  for (;;) {
    _rotationSide = -_rotationSide;
    SetRotation();
    StartRoutine(GetDeflection());
    co_await engine::WaitSeconds{engine::Random::Range(_rotatePeriod.first, _rotatePeriod.second)};
  }
}

// The factor has no frame time in it: at the default speed the bank is set outright each frame.
// The side is read at every step, so a swing that outlasts the next flip follows the new side.
engine::Routine Copter::GetDeflection() {
  float t = 0.0f;
  while (t < _duration) {
    t += Time::DeltaTime();
    const float a = _deflectionAngleCurve.Evaluate(t / _duration);
    engine::Transform& tr = transform();
    const Vector3 euler = tr.LocalEulerAngles();
    const Quaternion banked = Quaternion::Euler(euler.x, euler.y, -(a * _angleMultiplier * _rotationSide));
    tr.SetLocalRotation(Quaternion::Lerp(tr.LocalRotation(), banked, engine::Mathf::Clamp01(_rotateSpeed)));
    co_await engine::NextFrame{};
  }
}

void Copter::StopPendulum() {
  if (_pendulumRoutine) StopRoutine(_pendulumRoutine);
  _pendulumRoutine = {};
}

void Copter::OnGameStateChanged(GameStateAction state) {
  StopPendulum();
  if (!RestartsSway(state)) return;
  if (CopterCamera) {
    engine::Transform& camera = CopterCamera->transform();
    camera.SetLocalPosition(_startCameraPosition);
    camera.SetLocalEulerAngles(_startCameraRotation);
  }
  _pendulumRoutine = StartRoutine(GetRotatePeriod());
  if (_moveEffect) _moveEffect->SetActive(true);
}

void Copter::SetFinalStage() {
  StopPendulum();
  _rotationSide = -1.0f;
  SetRotation();
  if (_moveEffect) _moveEffect->SetActive(false);
  if (!CopterCamera) return;

  engine::Ref<engine::Camera> camera = CopterCamera;
  const Vector3 finalRotation = _finishCameraPath.FinalRotation;
  auto turn = [camera, finalRotation] {
    if (camera) engine::Tweens::RotateLocal(camera->transform(), finalRotation, kFinalFlightSeconds);
  };
  if (_finishCameraPath.MoveSteps.empty()) {
    // Nowhere to fly: still turn to the final view rather than lose it.
    turn();
    return;
  }
  engine::Tweens::MoveLocalPath(camera->transform(), _finishCameraPath.MoveSteps, kFinalFlightSeconds, turn,
                                kFinalPathResolution);
}

void Copter::Fields(engine::FieldVisitor& v) {
  v.Reference("CopterCamera", CopterCamera, engine::kOptional);
  v.Rule(static_cast<bool>(CopterCamera), "found no main camera");
  v.ReferenceList("_finishCameraPath.MoveSteps", _finishCameraPath.MoveSteps.size(), engine::kRequired);
}

}  // namespace game
