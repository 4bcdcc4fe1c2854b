#pragma once
// The player's gun. Dragging a finger turns the weapon within its limits; a finger held on the
// screen fires a ray from the main camera through the crosshair every _shotDelay seconds, with a
// muzzle flash, a sound, a small camera shake and a recoil. Any obstacle explosion shakes the
// camera hard. The gunship rides its own path follower, held still until the run starts.
#include <memory>
#include <utility>

#include "core/GameStateAction.h"
#include "core/LocalAudio.h"
#include "movement/PathFollower.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/input/Input.h"
#include "platform/math/Curve.h"
#include "platform/render/Material.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"
#include "track/ObstacleEvent.h"

namespace game {

class GunshipController : public engine::Behaviour {
 public:
  engine::Ref<PathFollower> _pathFollower;
  engine::Ref<engine::SceneObject> _weapon;     // the part that turns and recoils
  engine::Ref<engine::SceneObject> _crosshair;  // every ray passes through it
  engine::Ref<engine::ParticleEffect> _nozzleFireParticle;
  engine::Ref<engine::ParticleEffect> _explosionParticle;
  engine::Ref<LocalAudio> _localAudio;
  engine::Curve _easeCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  engine::Curve _expCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  // Named after the screen axis of the drag that drives them: X bounds the y angle, Y the x angle.
  std::pair<float, float> _turnAngleX{-30.0f, 30.0f};
  std::pair<float, float> _turnAngleY{-20.0f, 20.0f};
  float _turningSpeed = 5.0f;
  float _damage = 35.0f;
  float _ShotShakeStr = 0.1f;
  float _blowbackDistance = 0.1f;
  float _shotDelay = 0.1f;
  std::shared_ptr<engine::Material> _gunMaterial;
  float _explodeShakePower = 3.0f;
  float _explodeShakeDuraction = 1.0f;

  // Heat: declared for tuning, not yet driven by any shot.
  float Overheat = 0.0f;
  float _overheatStep = 2.0f;
  float _overheatMax = 100.0f;
  float _overheatShootMax = 90.0f;
  float _overheatShootMin = 10.0f;
  float _coolingStep = 5.0f;
  float _coolingStepTime = 0.5f;

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void Tick() override;

  void Shoot();
  void HideCrosshair();
  void StopCameraShaking();
  // A short shake of its own (a blast close by), beside the shots' and the rows' shakes; a set
  // wobble around the camera's resting turn that fades out, so it draws no random numbers.
  void Jolt(float dur, float strength);

  void OnGameStateChange(GameStateAction state);
  void OnExploded(Obstacle* obstacle, const std::vector<Enemy*>& enemies);

  bool IsReloading() const { return _isReload; }
  std::pair<float, float> TargetRotation() const { return _targetRotation; }

 private:
  // Degrees a second at a key's or a full stick's push.
  static constexpr float kHeldTurnRate = 60.0f;
  void AimByControls(bool follow, float sensitivity, float dt);
  void SetRandomPathPoint();
  void ShakeCamera();
  void AnimateBlowback();
  void Shot();
  void AddOverheatValue(float value);
  engine::Routine GetShootDelay();
  engine::Routine DoShake(float dur, float strength);
  engine::Routine DoBlowback(float dur, float distance);
  engine::Routine DoJolt(float dur, float strength);
  engine::Routine GetGunCooling();

  bool _isReload = false;
  bool _isOverheat = false;
  std::pair<float, float> _targetRotation{0.0f, 0.0f};  // (x angle, y angle)
  engine::Quaternion _weaponOrigRot;
  engine::Ref<engine::SceneObject> _camTrans;
  engine::Quaternion _camRestRot;
  int _wreckLayer = -1;
  engine::RoutineHandle _shakeCor;
  engine::RoutineHandle _joltCor;
  engine::RoutineHandle _blowCor;
  engine::RoutineHandle _shotDelayRoutine;
  engine::RoutineHandle _overheatCor;
  engine::Vector3 _weaponOrigPos;
  bool _touching = false;
  engine::Touch _initTouch;
  engine::Subscription _onGameStateChangeSubscription;
  engine::Subscription _onExplodedSubscription;
};

}  // namespace game
