#pragma once
// A roadside gun on the player's side: it lists the enemy bikers that enter its trigger zone,
// turns its model towards the first of them and fires a bullet at most once per shot delay.
// Kills and obstacle explosions take enemies off its list.
#include <vector>

#include "enemies/Enemy.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"
#include "platform/runtime/Template.h"
#include "track/Obstacle.h"

namespace game {

class Turret : public engine::Behaviour {
 public:
  // Bullets (and their flashes and hits) the stage's pool holds from the start: more than its
  // turrets have in flight at once.
  static constexpr size_t kBulletsKept = 4;

  engine::Ref<engine::SceneObject> _model;
  engine::Template _projectile;  // carries a TurretBullet and a rigid body
  engine::Ref<engine::SceneObject> _shotPoint;
  float _shotDelay = 1.0f;
  float _rotateSpeed = 5.0f;

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void Tick() override;

  void OnEnemyDie(Enemy* enemy);
  void OnObstacleExploded(Obstacle* obstacle, const std::vector<Enemy*>& enemies);

  void Shot();
  engine::Routine GetShotDelay();

  const std::vector<engine::Ref<Enemy>>& Enemies() const { return _enemies; }
  Enemy* Target() const { return _targetEnemy.Get(); }
  bool IsDelay() const { return _isDelay; }

 private:
  static Enemy* EnemyOf(engine::Collider& collider);
  void RemoveOne(const Enemy* enemy);
  void Aim(const Enemy& target);

  std::vector<engine::Ref<Enemy>> _enemies;  // in order of entry; an enemy may be listed twice
  engine::Ref<Enemy> _targetEnemy;
  bool _isDelay = false;
  engine::Subscription _onEnemyDieSubscription;
  engine::Subscription _onObstacleExplodedSubscription;
};

}  // namespace game
