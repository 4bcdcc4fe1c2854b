#pragma once
// An enemy biker from the pool: sent into play by Init, it weaves into free lanes, closes in on
// the convoy car, rushes and blows itself up against it. Shot down, it explodes and its death is
// broadcast so that a replacement comes. It goes back to the pool 1.5 s after exploding.
#include "core/GameStateAction.h"
#include "enemies/EnemyDeathEvent.h"
#include "movement/BaseBiker.h"
#include "core/IDamageable.h"
#include "movement/Ragdoll.h"
#include "movement/Steering.h"
#include "enemies/EnemiesController.h"
#include "platform/runtime/HandlerList.h"

namespace game {

class Car;

class Enemy : public BaseBiker, public IDamageable {
 public:
  static inline EnemyDeathEvent OnDie;  // process-wide: subscribers remove themselves

  engine::Ref<game::Steering> Steering;
  int32_t Number = 0;
  engine::Ref<EnemiesController> Ec;
  engine::Ref<Ragdoll> _ragdoll;
  float ExplosionRadius = 3.0f;
  float ExplosionDistance = 1.0f;
  float DistanceCheckTime = 0.1f;
  int32_t ExplosionDamage = 35;
  float AccelerationTimeMult = 2.0f;
  float RushDistance = 2.0f;

  void Fields(engine::FieldVisitor& v) override;
  void CheckReferences(engine::SceneCheck& check) const override;
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;

  void Init(float startSpeed, float speedSlowDelta, int32_t maxHp, float spawnDistance, bool isRear);
  void ReturnToEc(bool decreaseInEc);
  void TakeDamage(float damage) override;
  using BaseBiker::Explode;
  void Explode(bool invokeEvent, bool damageCar) override;
  // An enemy's bike meets the car through its distance checks, the rows through their own
  // colliders and the shots through rays: it has nothing to do with its own contacts.
  bool ListensToCollider() const override { return false; }

  void OnGameStateChange(GameStateAction state);
  void OnCarDie();

  engine::Routine GetDistance();
  void DamageThings();

  bool IsRushing() const { return _isRush; }
  bool IsRear() const { return _isRear; }
  bool Exploded() const { return _exploded; }

 private:
  engine::RoutineHandle _distanceCheckRoutine;
  float _startSpeed = 0.0f;
  bool _isRear = false;
  bool _isRush = false;
  engine::Vector3 _origExplPos;
  bool _exploded = false;                      // since the last Init
  engine::Subscription _onCarDieSubscription;  // the car's death event, on the car found first
  engine::Subscription _onGameStateChangeSubscription;
};

}  // namespace game
