/*
 * Runs one pooled biker through repeated lives. Init resets and places it, then activates the
 * object, which starts the distance check through OnEnable. That check first makes the biker rush
 * and then ram the car, while TakeDamage can end the life earlier. Both ends meet in Explode,
 * which after a delay calls ReturnToEc to hide the biker and free its slot for the next Init.
 * `_exploded` tells Init that the biker rammed during its own activation.
 */
#include "enemies/Enemy.h"

#include <array>
#include <cmath>

#include "core/GameEvents.h"
#include "core/RoutineCollection.h"
#include "movement/Car.h"
#include "platform/runtime/Fields.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/SceneCheck.h"
#include "platform/runtime/SceneObject.h"
#include "platform/services/Haptics.h"
#include "platform/services/Random.h"

namespace game {

using engine::Vector3;

void Enemy::OnCreate() {
  BaseBiker::OnCreate();
  _onGameStateChangeSubscription =
      GameEvents::Instance().OnGameStateChange.Listen(engine::Handler::Of<&Enemy::OnGameStateChange>(this));
  Steering = sceneObject().GetComponent<game::Steering>();
  // DamageThings moves the effect towards what it hit, so its resting place is kept here for Init
  // to restore.
  if (engine::ParticleEffect* ps = ExplosionPs.Get()) _origExplPos = ps->transform().LocalPosition();
}

void Enemy::OnFirstFrame() {
  if (Car* car = Car::Instance())
    _onCarDieSubscription = car->OnDie.Listen(engine::Handler::Of<&Enemy::OnCarDie>(this), *car);
}

// Runs on each activation from the pool, so every life gets its own distance check and ragdoll;
// OnDisable takes both away again.
void Enemy::OnEnable() {
  _distanceCheckRoutine = StartRoutine(GetDistance());
  if (Ragdoll* r = _ragdoll.Get()) r->Create();
}

void Enemy::OnDisable() {
  StopRoutine(_distanceCheckRoutine);
  if (Ragdoll* r = _ragdoll.Get()) r->Delete();
}

void Enemy::OnGameStateChange(GameStateAction state) {
  if (state == GameStateAction::GameOver) StopRoutine(_distanceCheckRoutine);
}

void Enemy::OnCarDie() {
  // Bikers waiting in the pool have no speed to change.
  if (!sceneObject().ActiveSelf()) return;
  game::Steering* steering = Steering.Get();
  PathFollower* follower = PathFol.Get();
  if (steering && follower) steering->ChangeSpeed(follower->MovementSpeed, PathFollower::PlayerSpeed, 1.0f);
}

void Enemy::Init(float startSpeed, float speedSlowDelta, int32_t maxHp, float spawnDistance, bool isRear) {
  sceneObject().Name = isRear ? "RearEnemy" : "FrontEnemy";
  // Ends what the last life left running, above all the delayed return, which would otherwise hide
  // the biker in its new life.
  StopAllRoutines();
  // Placed before it is switched on: the first distance check runs as it is activated, and must
  // measure from where the enemy now is, not from where its last life ended.
  MaxHp = static_cast<float>(maxHp);
  SetCurHp(static_cast<float>(maxHp));
  _isRear = isRear;
  _startSpeed = startSpeed;
  _isRush = false;
  // Must be cleared before SetActive below, because the first distance check may set it again
  // during that call.
  _exploded = false;
  if (engine::ParticleEffect* ps = ExplosionPs.Get()) ps->transform().SetLocalPosition(_origExplPos);
  ResetTargets();
  PathFollower* follower = PathFol.Get();
  if (follower) {
    // A negative distance is behind the player: with the player at 200, -12 places the biker at
    // 188.
    follower->DistanceTravelled = PathFollower::PlayerDistance + spawnDistance;
    follower->MovementSpeed = startSpeed;
    follower->SetEnabled(true);
    follower->Move();
  }
  if (engine::Collider* collider = BikeCollider.Get()) collider->SetEnabled(true);
  sceneObject().SetActive(true);
  // Spawned within ramming distance: the first check already rammed, so the dead biker stays dead.
  if (_exploded) return;
  ShowModel(true);
  StartRoutine(RoutineCollection::DelayFrame([this] { StartPersistentParticles(); }));
  if (engine::SceneObject* lane = LocalTrans.Get()) {
    // Without a controller the width is 0 and the biker keeps to the middle of the road.
    const float width = Ec ? Ec->MapWidth : 0.0f;
    lane->transform().SetLocalPosition(
        {engine::Random::Range(-width, width), lane->transform().LocalPosition().y, 0.0f});
  }
  if (game::Steering* steering = Steering.Get()) {
    steering->StartDodging();
    // No slow-down at all takes no time (and is no division by zero).
    const float slowTime =
        speedSlowDelta != 0.0f ? std::fabs((spawnDistance - 3.0f) / speedSlowDelta) * AccelerationTimeMult : 0.0f;
    // With a start speed of 40, a slow-down of 5 and a spawn distance of -12, the speed goes to 35
    // over |-15 / 5| = 3 times AccelerationTimeMult.
    steering->ChangeSpeed(startSpeed, startSpeed - speedSlowDelta, slowTime);
  }
}

// The first pass runs before any wait, so a biker is checked the moment it is activated. Without a
// car it keeps polling.
engine::Routine Enemy::GetDistance() {
  for (;;) {
    if (Car* car = Car::Instance()) {
      const float d = Vector3::Distance(transform().Position(), car->transform().Position());
      // `_isRush` lets the speed change start once per life instead of on every check within
      // reach. It brings the biker from its slowed speed back to the speed it was sent in at.
      if (d <= RushDistance && !_isRush) {
        _isRush = true;
        game::Steering* steering = Steering.Get();
        PathFollower* follower = PathFol.Get();
        if (steering && follower) steering->ChangeSpeed(follower->MovementSpeed, _startSpeed, AccelerationTimeMult);
      }
      if (d <= ExplosionDistance) {
        _isRush = false;
        Explode(false, true);
        // Explode has just stopped all routines of this component, this one included, so nothing
        // may follow.
        co_return;
      }
    }
    co_await engine::WaitSeconds{DistanceCheckTime};
  }
}

void Enemy::TakeDamage(float damage) {
  SetCurHp(CurHp() - damage);
  if (CurHp() <= 0.0f) Explode(true, false);
}

// A shot passes (true, false) and a ram (false, true). Only a shot raises OnDie, so a rammed biker
// gets no scheduled replacement and its place is left to the controller's repeat timer.
void Enemy::Explode(bool invokeEvent, bool damageCar) {
  _exploded = true;
  // Has to come before the delayed return is started below, or it would cancel that too.
  StopAllRoutines();
  if (game::Steering* steering = Steering.Get()) steering->StopAllRoutines();
  SetDeath();
  if (Ragdoll* r = _ragdoll.Get()) r->Activate();
  engine::Haptics::Impact(engine::HapticStrength::Medium);
  if (damageCar) DamageThings();
  if (invokeEvent) OnDie.Raise(this);
  if (sceneObject().ActiveInHierarchy()) {
    // The delay keeps the fallen biker in view for 1.5 seconds before it is hidden and its slot is
    // freed.
    StartRoutine(RoutineCollection::DelayBy(1.5f, [this] { ReturnToEc(true); }));
  } else {
    ReturnToEc(false);
  }
  if (game::LocalAudio* audio = LocalAudio.Get()) audio->PlayClip("explosion");
}

void Enemy::DamageThings() {
  // At most eight colliders are looked at for one explosion.
  std::array<engine::Collider*, 8> caught{};
  const Vector3 centre = LocalTrans ? LocalTrans->transform().Position() : transform().Position();
  const int n = engine::Physics::OverlapSphere(centre, ExplosionRadius, caught, engine::Layers::GetMask({"Default"}));
  engine::ParticleEffect* ps = ExplosionPs.Get();
  Vector3 sum = ps ? ps->transform().Position() : Vector3::Zero();
  // Starts at 1 because the sum already holds the effect's own position. With the effect at x = 0
  // and one car collider at x = 4, the sum is 4, `k` is 2, and the effect moves to x = 2.
  int k = 1;
  for (int i = 0; i < n; ++i) {
    engine::Collider* c = caught[static_cast<size_t>(i)];
    if (!c || !c->IsAlive()) continue;
    engine::Transform* parent = c->transform().Parent();
    // The car is looked for on the collider's direct parent only, so a collider nested deeper or
    // placed on the car object itself is passed over.
    Car* car = parent ? parent->sceneObject().GetComponent<Car>() : nullptr;
    if (!car) continue;
    car->TakeDamage(ExplosionDamage);
    sum += c->transform().Position();
    ++k;
  }
  if (n > 0 && ps) ps->transform().SetPosition(sum / static_cast<float>(k));
}

void Enemy::ReturnToEc(bool decreaseInEc) {
  // Switching the object off runs OnDisable, which ends the distance check and deletes the
  // ragdoll.
  sceneObject().SetActive(false);
  if (PathFollower* follower = PathFol.Get()) follower->SetEnabled(false);
  StopPersistentParticles();
  if (decreaseInEc) {
    if (EnemiesController* ec = Ec.Get()) ec->ReturnEnemy(Number, _isRear);
  }
}

void Enemy::Fields(engine::FieldVisitor& v) {
  BaseBiker::Fields(v);
  v.Reference("Ec", Ec, engine::kRequired);
  v.Reference("_ragdoll", _ragdoll, engine::kRequired);
}

// Steering is looked up in OnCreate and is not a scene field, so Fields cannot require it and it
// is checked here.
void Enemy::CheckReferences(engine::SceneCheck& check) const {
  check.Require(GetComponent<game::Steering>() != nullptr, "Steering", "is not on its object");
}

}  // namespace game
