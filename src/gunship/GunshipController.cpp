/*
 * Turns touch, key, stick and pointer input into an aim, and fires along the line from the camera
 * through the crosshair. Each tick the input changes _targetRotation, which is clamped and then
 * applied on top of the weapon's resting rotation. Firing goes through Shoot, which starts the
 * flash, shake, recoil, ray and reload delay; _isReload is what keeps Tick from firing again
 * during that delay. Shake, recoil and jolt are routines that spread their motion over frames.
 * OnCreate has to run first, since it records the resting poses they rely on and subscribes to the
 * game's events.
 */
#include "gunship/GunshipController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameEvents.h"
#include "gunship/Copter.h"
#include "core/IDamageable.h"
#include "platform/runtime/Fields.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/input/Controls.h"
#include "platform/render/Screen.h"
#include "platform/render/Camera.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"
#include "platform/services/Haptics.h"
#include "platform/services/Random.h"
#include "track/Obstacle.h"

namespace game {

using engine::Quaternion;
using engine::Time;
using engine::Vector3;

void GunshipController::OnCreate() {
  // These resting poses are the base for later motion: aiming multiplies onto _weaponOrigRot,
  // recoil returns to _weaponOrigPos, and DoJolt swings around _camRestRot.
  if (engine::SceneObject* weapon = _weapon.Get()) {
    _weaponOrigRot = weapon->transform().LocalRotation();
    _weaponOrigPos = weapon->transform().LocalPosition();
  }
  if (engine::Camera* camera = engine::Camera::Main()) {
    _camTrans = camera->sceneObject();
    _camRestRot = camera->transform().LocalRotation();
  }
  SetRandomPathPoint();
  if (PathFollower* follower = _pathFollower.Get()) follower->SetEnabled(false);
  if (_gunMaterial) _gunMaterial->Color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
  engine::Input::SetCursorLock(engine::CursorLockMode::None);
  _wreckLayer = engine::Layers::NameToLayer("Wreck");
  _onGameStateChangeSubscription =
      GameEvents::Instance().OnGameStateChange.Listen(engine::Handler::Of<&GunshipController::OnGameStateChange>(this));
  _onExplodedSubscription = Obstacle::OnExploded.Listen(engine::Handler::Of<&GunshipController::OnExploded>(this));
}

void GunshipController::SetRandomPathPoint() {
  PathFollower* follower = _pathFollower.Get();
  if (!follower) return;
  const engine::RoadPath* path = follower->Path.Get();
  // Without a path the range is 0 to 0, so both distances below become 0.
  const float d = engine::Random::Range(0.0f, path ? path->Length() : 0.0f);
  // PlayerDistance is static, so it is shared beyond this follower; both get the same value so
  // that they agree from the start.
  PathFollower::PlayerDistance = d;
  follower->DistanceTravelled = d;
  // Placed there at once, so the menu before the first run already looks down the road.
  if (path) follower->MoveTo(d);
}

void GunshipController::OnGameStateChange(GameStateAction state) {
  switch (state) {
    case GameStateAction::GameStart:
      engine::Input::SetCursorLock(engine::CursorLockMode::Locked);
      if (engine::SceneObject* crosshair = _crosshair.Get()) crosshair->SetActive(true);
      if (engine::SceneObject* weapon = _weapon.Get()) weapon->transform().SetLocalRotation(_weaponOrigRot);
      if (PathFollower* follower = _pathFollower.Get()) follower->SetEnabled(true);
      // Lets the new run fire at once, even if a reload delay was still pending.
      _isReload = false;
      _isOverheat = false;
      break;
    case GameStateAction::GameOver:
    case GameStateAction::Win: engine::Input::SetCursorLock(engine::CursorLockMode::None); break;
    default: break;
  }
}

void GunshipController::OnExploded(Obstacle*, const std::vector<Enemy*>&) {
  // Not recorded: shots neither stop this shake nor are stopped by it.
  StartRoutine(DoShake(_explodeShakeDuraction, _explodeShakePower));
}

void GunshipController::Jolt(float dur, float strength) {
  // Only while the gun is in hand: once it is put away the camera flies its final path.
  if (!IsEnabled() || !sceneObject().ActiveInHierarchy()) return;
  // A new jolt replaces the running one, so two jolts never write the camera in turn. Cutting one
  // short does no lasting harm, because DoJolt works from _camRestRot and not from the current
  // rotation.
  if (_joltCor) StopRoutine(_joltCor);
  _joltCor = StartRoutine(DoJolt(dur, strength));
}

void GunshipController::Tick() {
  const float dt = Time::DeltaTime();
  const float sensitivity = engine::Controls::Sensitivity();
  const bool follow = engine::Controls::AimMode() == engine::AimMode::Follow;
  for (const engine::Touch& touch : engine::Input::Touches()) {
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        // While one finger is down, a second one does not replace the drag's reference point.
        if (_touching) break;
        _touching = true;
        _initTouch = touch;
        break;
      case engine::TouchPhase::Stationary:
        if (!_isReload) Shoot();
        break;
      case engine::TouchPhase::Moved: {
        if (!_isReload) Shoot();
        const engine::Vector2 p0 = _initTouch.position;
        const engine::Vector2 p1 = touch.position;
        if (!follow) {
          // A drag of 10 to the right with dt 0.02, _turningSpeed 5 and sensitivity 1 adds 10 *
          // 0.02 * 5 = 1 degree. The vertical difference below is taken the other way round, since
          // a smaller x angle aims up.
          _targetRotation.second += (p1.x - p0.x) * dt * _turningSpeed * sensitivity;
          _targetRotation.first += (p0.y - p1.y) * dt * _turningSpeed * sensitivity;
        }
        // Moving the reference point along makes each step count just the movement since the last
        // one. It is done in follow mode too, so a change of mode in mid-drag causes no jump.
        _initTouch = touch;
        break;
      }
      case engine::TouchPhase::Ended: _touching = false; break;
      case engine::TouchPhase::Canceled: break;
    }
  }
  AimByControls(follow, sensitivity, dt);
  // The limits are applied after touches and controls have both had their say, so neither can push
  // the aim past them. With the default limits, an x angle of 25 becomes 20.
  _targetRotation.first = std::clamp(_targetRotation.first, _turnAngleY.first, _turnAngleY.second);
  _targetRotation.second = std::clamp(_targetRotation.second, _turnAngleX.first, _turnAngleX.second);
  if (engine::SceneObject* weapon = _weapon.Get()) {
    // Built from the resting rotation each tick, so the aim is absolute and no error builds up
    // from frame to frame.
    weapon->transform().SetLocalRotation(_weaponOrigRot *
                                         Quaternion::Euler(_targetRotation.first, _targetRotation.second, 0.0f));
  }
}

void GunshipController::AimByControls(bool follow, float sensitivity, float dt) {
  // Keys and sticks turn the gun at a steady rate while held; a held fire shoots as a held
  // finger does.
  const engine::Vector2 aim = engine::Controls::Aim();
  _targetRotation.second += aim.x * kHeldTurnRate * sensitivity * dt;
  _targetRotation.first -= aim.y * kHeldTurnRate * sensitivity * dt;
  // The test on dt keeps a held fire from shooting in a tick where no game time passes.
  if (engine::Controls::FireHeld() && !_isReload && dt > 0.0f) Shoot();
  if (!follow || !engine::Controls::HasPointer()) return;
  // Following, the picture spans the gun's reach (wider with more sensitivity): the pointer's
  // place picks the aim, up on the picture aiming up.
  const float w = static_cast<float>(std::max(1, engine::Screen::Width()));
  // At least 1 in each direction, so the divisions below never divide by zero.
  const float h = static_cast<float>(std::max(1, engine::Screen::Height()));
  const engine::Vector2 p = engine::Controls::Pointer();
  // Maps the picture's width to -1..1. With limits -30 and 30 and sensitivity 1, a pointer three
  // quarters across gives 0.75 * 2 - 1 = 0.5, so a y angle of 15. At sensitivity 2 the same place
  // already gives 30; anything beyond is cut by the clamp in Tick.
  const float across = std::clamp(p.x / w, 0.0f, 1.0f) * 2.0f - 1.0f;
  const float up = std::clamp(p.y / h, 0.0f, 1.0f) * 2.0f - 1.0f;
  const float midX = (_turnAngleX.first + _turnAngleX.second) * 0.5f;
  const float midY = (_turnAngleY.first + _turnAngleY.second) * 0.5f;
  // Assigned, not added: in follow mode the pointer overrides whatever the keys or sticks have
  // just contributed.
  _targetRotation.second = midX + across * (_turnAngleX.second - midX) * sensitivity;
  _targetRotation.first = midY - up * (_turnAngleY.second - midY) * sensitivity;
}

// Does not test _isReload itself, so callers must do so to keep the firing rate. GetShootDelay
// raises the flag and lowers it again after _shotDelay seconds.
void GunshipController::Shoot() {
  if (engine::ParticleEffect* flash = _nozzleFireParticle.Get()) flash->Play();
  ShakeCamera();
  AnimateBlowback();
  Shot();
  _shotDelayRoutine = StartRoutine(GetShootDelay());
}

void GunshipController::ShakeCamera() {
  // A shake lasts 0.5 seconds, longer than the default _shotDelay of 0.1, so in steady fire the
  // previous one is normally still running and has to be stopped first.
  if (_shakeCor) StopRoutine(_shakeCor);
  _shakeCor = StartRoutine(DoShake(0.5f, _ShotShakeStr));
}

void GunshipController::AnimateBlowback() {
  if (_blowCor) StopRoutine(_blowCor);
  _blowCor = StartRoutine(DoBlowback(0.1f, _blowbackDistance));
}

void GunshipController::Shot() {
  engine::SceneObject* camera = _camTrans.Get();
  engine::SceneObject* crosshair = _crosshair.Get();
  if (camera && crosshair) {
    const Vector3 origin = camera->transform().Position();
    // Left at full length, from camera to crosshair; the offset of the impact effect below depends
    // on that length.
    const Vector3 dir = crosshair->transform().Position() - origin;
    engine::RaycastHit hit;
    // Loose wreckage (a layer named "Wreck", where the scene has one) never stops a shot.
    const uint32_t mask = engine::Layers::DefaultRaycastLayers & ~engine::Layers::Bit(_wreckLayer);
    if (engine::Physics::Raycast(origin, dir, hit, std::numeric_limits<float>::infinity(), mask)) {
      if (engine::ParticleEffect* impact = _explosionParticle.Get()) {
        // Pulls the effect back towards the camera, out of the surface. With the crosshair 5 units
        // from the camera, it sits 0.5 units in front of the hit point.
        impact->transform().SetPosition(hit.point - dir / 10.0f);
        impact->Play();
      }
      // A body may carry colliders on child objects, so the rigidbody's object is preferred when
      // looking for something to damage; a collider without a body stands for itself.
      engine::SceneObject& struck = hit.rigidbody ? hit.rigidbody->sceneObject() : hit.collider->sceneObject();
      if (IDamageable* target = struck.GetComponent<IDamageable>()) {
        target->TakeDamage(_damage);
      } else {
        engine::Haptics::Impact(engine::HapticStrength::Light);
        if (LocalAudio* audio = _localAudio.Get()) audio->PlayClip("enemyHit");
      }
    }
  }
  // Outside the hit test, so a miss is heard as well.
  if (LocalAudio* audio = _localAudio.Get()) audio->PlayClip("shot");
}

void GunshipController::HideCrosshair() {
  if (engine::SceneObject* crosshair = _crosshair.Get()) crosshair->SetActive(false);
}

void GunshipController::StopCameraShaking() {
  // Reaches the shots' shake alone; explosion shakes and jolts are not held in _shakeCor and run
  // on.
  if (_shakeCor) StopRoutine(_shakeCor);
}

engine::Routine GunshipController::GetShootDelay() {
  _isReload = true;
  co_await engine::WaitSeconds{_shotDelay};
  _isReload = false;
}

engine::Routine GunshipController::DoShake(float dur, float strength) {
  engine::Camera* copterCamera = Copter::CopterCamera.Get();
  engine::SceneObject* cameraObject = copterCamera ? &copterCamera->sceneObject() : _camTrans.Get();
  if (!cameraObject) co_return;
  const engine::Ref<engine::SceneObject> cam =
      _camTrans.Get() ? _camTrans : engine::Ref<engine::SceneObject>(cameraObject);
  const Quaternion start = cameraObject->transform().LocalRotation();
  const Vector3 startEuler = start.EulerAngles();
  float t = 0.0f;
  while (t < dur) {
    // Unscaled time, so the shake keeps its real length when game time is slowed.
    t += Time::UnscaledDeltaTime();
    const float a = _easeCurve.Evaluate(t / dur);
    // A fresh random tilt each frame, within `strength` degrees of the start, is blended back
    // towards the start by the curve. With the default linear curve, a quarter of the way through
    // three quarters of the tilt remain, and at the end none.
    const Vector3 e = engine::Random::InsideUnitSphere() * strength + startEuler;
    // Tested again on each pass, because the camera can be destroyed while the routine waits for
    // the next frame.
    if (!cam) co_return;
    cam->transform().SetLocalRotation(Quaternion::Lerp(Quaternion::Euler(e), start, a));
    co_await engine::NextFrame{};
  }
  // Sets the exact start rotation, since the curve is adjustable and need not end at 1.
  if (cam) cam->transform().SetLocalRotation(start);
}

engine::Routine GunshipController::DoBlowback(float dur, float distance) {
  const engine::Ref<engine::SceneObject> weapon = _weapon;
  if (!weapon) co_return;
  const Vector3 start = weapon->transform().LocalPosition();
  const Vector3 end = start + Vector3(0.0f, 0.0f, -1.0f) * distance;
  // A quarter of the time goes to the kick and the rest to the return: for 0.1 seconds, 0.025 back
  // and 0.075 forward.
  const float d1 = dur * 0.25f;
  float t = 0.0f;
  while (t < d1) {
    t += Time::UnscaledDeltaTime();
    if (!weapon) co_return;
    weapon->transform().SetLocalPosition(Vector3::Lerp(start, end, _expCurve.Evaluate(t / d1)));
    co_await engine::NextFrame{};
  }
  const float d2 = dur - d1;
  t = 0.0f;
  while (t < d2) {
    t += Time::UnscaledDeltaTime();
    if (!weapon) co_return;
    // Returns to the recorded resting position, not to `start`: a recoil cut short by the next
    // shot leaves the weapon displaced, and aiming for `start` would make that displacement
    // permanent.
    weapon->transform().SetLocalPosition(Vector3::Lerp(end, _weaponOrigPos, _easeCurve.Evaluate(t / d2)));
    co_await engine::NextFrame{};
  }
  if (weapon) weapon->transform().SetLocalPosition(_weaponOrigPos);
}

engine::Routine GunshipController::DoJolt(float dur, float strength) {
  const engine::Ref<engine::SceneObject> cam = _camTrans;
  // A zero duration must leave here, as t is divided by it below.
  if (!cam || dur <= 0.0f) co_return;
  for (float t = 0.0f; t < dur;) {
    t += Time::UnscaledDeltaTime();
    // Falls from 1 to 0 over the jolt. Halfway through with strength 2 it is 0.5, so pitch stays
    // within 1 degree and yaw within 0.6. The differing sine rates keep the two axes from moving
    // in step.
    const float fade = 1.0f - std::clamp(t / dur, 0.0f, 1.0f);
    const float pitch = std::sin(t * 57.0f) * strength * fade;
    const float yaw = std::sin(t * 43.0f + 1.3f) * strength * 0.6f * fade;
    if (!cam) co_return;
    cam->transform().SetLocalRotation(_camRestRot * Quaternion::Euler(pitch, yaw, 0.0f));
    co_await engine::NextFrame{};
  }
  if (cam) cam->transform().SetLocalRotation(_camRestRot);
}

void GunshipController::AddOverheatValue(float value) {
  Overheat = std::clamp(Overheat + value, 0.1f, _overheatMax);
  const float cool = 1.0f - Overheat / _overheatMax;
  if (_gunMaterial) _gunMaterial->Color = engine::Color(1.0f, cool, cool, 1.0f);
}

engine::Routine GunshipController::GetGunCooling() {
  while (Overheat > 0.0f) {
    co_await engine::WaitSeconds{_coolingStepTime};
    if (Overheat > _overheatShootMax) {
      _isOverheat = true;
    } else if (_isOverheat && Overheat < _overheatShootMin) {
      _isOverheat = false;
    }
    AddOverheatValue(-_coolingStep);
  }
}

// The two effects listed here are the fields GunFxDebug overwrites. Although all six are marked
// required, the code still tests each before using it.
void GunshipController::Fields(engine::FieldVisitor& v) {
  v.Reference("_pathFollower", _pathFollower, engine::kRequired);
  v.Reference("_weapon", _weapon, engine::kRequired);
  v.Reference("_crosshair", _crosshair, engine::kRequired);
  v.Reference("_nozzleFireParticle", _nozzleFireParticle, engine::kRequired);
  v.Reference("_explosionParticle", _explosionParticle, engine::kRequired);
  v.Reference("_localAudio", _localAudio, engine::kRequired);
}

}  // namespace game
