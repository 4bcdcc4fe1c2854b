/*
 * Tick turns sideways movement into requests for a lean or a return to upright, and _strafing
 * keeps a steady strafe from restarting its lean every tick. One routine at a time moves the
 * current angles, which Tick then copies to the model.
 */
#include "movement/Tilter.h"

#include "platform/runtime/Fields.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"

namespace game {

using engine::Mathf::Lerp;

void Tilter::OnCreate() {
  if (UseTrail) SetTrail(false);
}

void Tilter::SetTrail(bool on) {
  if (engine::TrailRenderer* trail = Trail.Get()) trail->Emitting = on;
}

void Tilter::Tick() {
  const float x = transform().LocalPosition().x;
  const float dx = x - _oldPosX;
  // The threshold is per tick: at 0.02 s a tick, 0.1 means 5 units a second.
  if (dx > 0.1f && !_strafing) {
    TiltByDelta(-MaxTilt, MaxRotation, TiltDuration, nullptr);
    if (UseTrail) SetTrail(true);
    _strafing = true;
  } else if (dx < -0.1f && !_strafing) {
    TiltByDelta(MaxTilt, -MaxRotation, TiltDuration, nullptr);
    if (UseTrail) SetTrail(true);
    _strafing = true;
  } else if (dx >= -0.1f && dx <= 0.1f && _strafing) {
    TiltByDelta(0.0f, 0.0f, TiltRecoverDuration, nullptr);
    if (UseTrail) SetTrail(false);
    _strafing = false;
  }
  if (engine::SceneObject* model = BikerTransform.Get()) {
    model->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, _curRotation, _curTilt));
  }
  _oldPosX = x;
}

void Tilter::Tilt(float tiltAmount, float rotAmount, float dur) {
  // The return to upright runs only if this tilt finishes; a newer one that replaces it drops the
  // return too.
  TiltByDelta(tiltAmount, rotAmount, dur, [this] { TiltByDelta(0.0f, 0.0f, TiltRecoverDuration, nullptr); });
}

void Tilter::TiltByDelta(float tiltAmount, float rotAmount, float dur, std::function<void()> action) {
  // On an inactive object the request is dropped, and its action never runs.
  if (!sceneObject().ActiveInHierarchy()) return;
  // Two routines would both write the angles, so the old one stops first.
  if (_tiltCor) StopRoutine(_tiltCor);
  _tiltCor = StartRoutine(AnimateTilt(tiltAmount, rotAmount, dur, std::move(action)));
}

engine::Routine Tilter::AnimateTilt(float tiltAmount, float rotAmount, float dur, std::function<void()> action) {
  // Starting from the current angles avoids a jump: a lean to -15 stopped at -7.5 recovers from
  // -7.5.
  const float startTilt = _curTilt;
  const float startRot = _curRotation;
  float t = 0.0f;
  while (t < dur) {
    t += engine::Time::DeltaTime();
    const float a = EaseCurve.Evaluate(t / dur);
    _curTilt = Lerp(startTilt, tiltAmount, a);
    _curRotation = Lerp(startRot, rotAmount, a);
    co_await engine::NextFrame{};
  }
  if (action) action();
}

void Tilter::Fields(engine::FieldVisitor& v) { v.Reference("BikerTransform", BikerTransform, engine::kRequired); }

}  // namespace game
