#pragma once
// Owns the pool of enemy bikers and decides when and where they enter play: a fixed number at
// random distances around the car at the start of a stage, then one from behind on a repeat timer
// whenever a slot is free, and a replacement after every kill. Spawning stops when the run ends.
#include <vector>

#include "core/GameStateAction.h"
#include "platform/math/Vector2.h"
#include "platform/path/RoadPath.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"
#include "platform/runtime/Template.h"

namespace game {

class Enemy;

class EnemiesController : public engine::Behaviour {
 public:
  std::vector<engine::Ref<Enemy>> Enemies;  // an enemy's index is its Number
  engine::Template EnemyTemplate;
  engine::Ref<engine::RoadPath> _path;
  int32_t EnemyMaxHp = 100;
  float StartSpeed = 40.0f;
  float MapWidth = 6.0f;
  float RearSpawnDistance = -12.0f;
  float _spawnDelay = 1.0f;
  engine::Vector2 RearSpeedSlowDelta;
  int32_t _count = 5;
  engine::Vector2 _startSpawnDistance;
  int32_t RamDamage = 0;     // above 0: the ram damage given to every biker sent in
  int32_t _startCount = -1;  // bikers sent in at the start; negative: the whole pool

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnFirstFrame() override;

  void CreateEnemies();
  void DestroyEnemies();
  void StopSpawning(float delay);
  void ReturnEnemy(int32_t num, bool rear);
  void SpawnEnemy(float distance);
  void SpawnEnemy(Enemy* enemy);  // a kill: schedules a replacement

  void OnGameStateChange(GameStateAction state);
  void ResetImmediately();
  void StartSpawning();
  // The speed bikers are sent in at from every start of spawning on (StartSpeed alone lasts only
  // until the next start, which brings back the speed the stage began with).
  void SetStartSpeed(float speed);
  void SpawnStartEnemies();
  Enemy* GetRearEnemy();

  bool IsStopped() const { return _isStoped; }
  bool SlotTaken(size_t slot) const { return slot < _rearEnemiesStatus.size() && _rearEnemiesStatus[slot]; }

 private:
  engine::Routine SpawnEnemyDelayed();
  engine::Routine GetStopSpawningDelayed(float delay);

  std::vector<bool> _rearEnemiesStatus;
  engine::RoutineHandle _spawnRearCor;
  bool _isStoped = false;
  float _cachedStartSpeed = 0.0f;
  engine::Subscription _onGameStateChangeSubscription;
  engine::Subscription _onKillSubscription;
};

}  // namespace game
