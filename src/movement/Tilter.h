#pragma once
// Leans and turns the rider model while its vehicle strafes, judged by how far its own local x
// moved in one tick, and drives the strafe trail.
#include <functional>

#include "platform/effects/TrailRenderer.h"
#include "platform/math/Curve.h"
#include "platform/runtime/Component.h"

namespace game {

class Tilter : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> BikerTransform;  // the rider model
  float MaxTilt = 15.0f;
  float MaxRotation = 10.0f;
  float TiltDuration = 0.5f;
  float TiltRecoverDuration = 1.0f;
  engine::Curve EaseCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  bool UseTrail = false;
  engine::Ref<engine::TrailRenderer> Trail;

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void Tick() override;

  void Tilt(float tiltAmount, float rotAmount, float dur);
  void TiltByDelta(float tiltAmount, float rotAmount, float dur, std::function<void()> action);
  engine::Routine AnimateTilt(float tiltAmount, float rotAmount, float dur, std::function<void()> action);

  float CurrentTilt() const { return _curTilt; }
  float CurrentRotation() const { return _curRotation; }
  bool IsStrafing() const { return _strafing; }

 private:
  void SetTrail(bool on);

  float _oldPosX = 0.0f;
  float _curTilt = 0.0f;
  float _curRotation = 0.0f;
  bool _strafing = false;
  engine::RoutineHandle _tiltCor;
};

}  // namespace game
