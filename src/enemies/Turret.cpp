#include "enemies/Turret.h"

#include <algorithm>

#include "enemies/TurretBullet.h"
#include "platform/runtime/Fields.h"
#include "platform/effects/SpawnPool.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Scene.h"
#include "platform/base/Time.h"

namespace game {

void Turret::OnCreate() {
  // Room for a crowd in the zone, so bikers riding in do not grow the list mid-stage.
  _enemies.reserve(32);
  // The pool its bullets, their flashes and their hits come from is made and filled with the
  // stage, not at a first shot.
  engine::SpawnPool& pool = engine::SpawnPool::Of(scene());
  if (const engine::SceneObject* bullet = pool.Prewarm(_projectile, kBulletsKept)) {
    if (const TurretBullet* b = bullet->GetComponent<TurretBullet>()) {
      pool.Prewarm(b->flash, kBulletsKept);
      pool.Prewarm(b->hit, kBulletsKept);
    }
  }
  _onEnemyDieSubscription = Enemy::OnDie.Listen(engine::Handler::Of<&Turret::OnEnemyDie>(this));
  _onObstacleExplodedSubscription = Obstacle::OnExploded.Listen(engine::Handler::Of<&Turret::OnObstacleExploded>(this));
}

void Turret::OnEnable() {
  // Switching the object off stops the delay's routine midway: do not come back jammed.
  _isDelay = false;
}

Enemy* Turret::EnemyOf(engine::Collider& collider) {
  engine::Transform* parent = collider.transform().Parent();
  return parent ? parent->sceneObject().GetComponent<Enemy>() : nullptr;
}

void Turret::RemoveOne(const Enemy* enemy) {
  const auto it =
      std::find_if(_enemies.begin(), _enemies.end(), [&](const engine::Ref<Enemy>& e) { return e == enemy; });
  if (it != _enemies.end()) _enemies.erase(it);
}

void Turret::OnEnemyDie(Enemy* enemy) {
  const auto it =
      std::find_if(_enemies.begin(), _enemies.end(), [&](const engine::Ref<Enemy>& e) { return e == enemy; });
  if (it == _enemies.end()) return;
  _enemies.erase(it);
  if (!_enemies.empty()) _targetEnemy = _enemies.front();
}

void Turret::OnObstacleExploded(Obstacle* /*obstacle*/, const std::vector<Enemy*>& enemies) {
  for (const Enemy* enemy : enemies) RemoveOne(enemy);
}

void Turret::OnTriggerEnter(engine::Collider& other) {
  Enemy* enemy = EnemyOf(other);
  if (!enemy) return;
  _enemies.emplace_back(enemy);
  // Enemies back in the pool (or gone with the pool) never leave the zone by themselves.
  std::erase_if(_enemies, [](const engine::Ref<Enemy>& e) { return !e || !e->sceneObject().ActiveSelf(); });
  _targetEnemy = _enemies.empty() ? engine::Ref<Enemy>() : _enemies.front();
}

void Turret::OnTriggerExit(engine::Collider& other) {
  if (Enemy* enemy = EnemyOf(other)) RemoveOne(enemy);
}

void Turret::Aim(const Enemy& target) {
  engine::SceneObject* model = _model.Get();
  const engine::SceneObject* bike = target.BikeModelParent.Get();
  if (!model || !bike) return;
  engine::Transform& t = model->transform();
  const engine::Vector3 toTarget = bike->transform().Position() - t.Position();
  const engine::Vector3 forward =
      engine::Vector3::MoveTowards(t.Forward(), toTarget, _rotateSpeed * engine::Time::DeltaTime());
  if (forward.SqrMagnitude() < 1e-12f) return;
  t.SetRotation(engine::Quaternion::LookRotation(forward.Normalized()));
}

void Turret::Tick() {
  if (_enemies.empty()) return;
  if (const Enemy* target = _targetEnemy.Get()) Aim(*target);
  if (!_isDelay) Shot();
}

void Turret::Shot() {
  if (_projectile) {
    const engine::Transform& muzzle = _shotPoint ? _shotPoint->transform() : transform();
    // Bullets come from the scene's pool: a spent one is fired again as a new one.
    engine::SpawnPool::Of(scene()).Spawn(_projectile, muzzle.Position(), muzzle.Rotation(), nullptr);
  }
  StartRoutine(GetShotDelay());
}

engine::Routine Turret::GetShotDelay() {
  _isDelay = true;
  co_await engine::WaitSeconds{_shotDelay};
  _isDelay = false;
}

void Turret::Fields(engine::FieldVisitor& v) {
  v.Reference("_model", _model, engine::kRequired);
  v.Reference("_projectile", _projectile, engine::kRequired);
  v.Reference("_shotPoint", _shotPoint, engine::kRequired);
}

}  // namespace game
