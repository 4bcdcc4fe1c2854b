/*
 * Reuses a fixed pool of bikers instead of making one per spawn. `_rearEnemiesStatus` runs
 * parallel to `Enemies`: GetRearEnemy marks a slot taken, and ReturnEnemy frees it by the biker's
 * Number. The start group, the repeat timer and the replacement after a kill all end in
 * SpawnEnemy(float), which does nothing while spawning is stopped or no slot is free. The pool
 * must exist before GameStart, as that event only resets and sends in what CreateEnemies made.
 */
#include "enemies/EnemiesController.h"

#include "core/GameEvents.h"
#include "core/RoutineCollection.h"
#include "enemies/Enemy.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/Scene.h"
#include "platform/services/Random.h"

namespace game {

namespace {
constexpr engine::Vector3 kParkingPlace{0.0f, -1000.0f, 0.0f};
// SpawnEnemy is overloaded, so the cast picks the version that takes the killed enemy.
constexpr auto kKillHandler = static_cast<void (EnemiesController::*)(Enemy*)>(&EnemiesController::SpawnEnemy);
}  // namespace

void EnemiesController::OnCreate() {
  _onGameStateChangeSubscription =
      GameEvents::Instance().OnGameStateChange.Listen(engine::Handler::Of<&EnemiesController::OnGameStateChange>(this));
  _onKillSubscription = Enemy::OnDie.Listen(engine::Handler::Of<kKillHandler>(this));
}

void EnemiesController::OnFirstFrame() { _cachedStartSpeed = StartSpeed; }

void EnemiesController::CreateEnemies() {
  _rearEnemiesStatus.assign(static_cast<size_t>(std::max(_count, 0)), false);
  for (int32_t i = 0; i < _count && EnemyTemplate; ++i) {
    // Made far below the road: a new enemy is briefly active, and its first distance check must
    // not find the car (waiting at the origin before its run) within ramming reach.
    engine::SceneObject& made = scene().Instantiate(EnemyTemplate, kParkingPlace, engine::Quaternion::Identity());
    Enemy* enemy = made.GetComponent<Enemy>();
    if (!enemy) {
      scene().Destroy(made);
      // Cut to the bikers actually made, so both lists keep the same length.
      _rearEnemiesStatus.assign(Enemies.size(), false);
      return;
    }
    Enemies.push_back(enemy);
    enemy->Ec = this;
    // Equals the index in `Enemies` only because DestroyEnemies emptied the list beforehand.
    enemy->Number = i;
    made.SetActive(false);
    if (PathFollower* follower = enemy->PathFol.Get()) follower->Path = _path;
  }
}

void EnemiesController::DestroyEnemies() {
  for (const auto& enemy : Enemies) {
    if (Enemy* e = enemy.Get()) scene().Destroy(e->sceneObject());
  }
  Enemies.clear();
}

void EnemiesController::OnGameStateChange(GameStateAction state) {
  switch (state) {
    case GameStateAction::GameStart:
      // The order matters: the reset frees the slots, and StartSpawning clears `_isStoped`,
      // without which SpawnStartEnemies would send in nobody.
      ResetImmediately();
      StartSpawning();
      SpawnStartEnemies();
      break;
    case GameStateAction::GameOver:
    case GameStateAction::WinConditionReached:
    case GameStateAction::Win: StartRoutine(GetStopSpawningDelayed(0.0f)); break;
    default: break;
  }
}

void EnemiesController::ResetImmediately() {
  for (const auto& enemy : Enemies) {
    // False because every slot is freed together below.
    if (Enemy* e = enemy.Get()) e->ReturnToEc(false);
  }
  std::fill(_rearEnemiesStatus.begin(), _rearEnemiesStatus.end(), false);
}

void EnemiesController::StartSpawning() {
  StartSpeed = _cachedStartSpeed;
  _isStoped = false;
  // Without this a restart would leave two timers sending bikers in.
  if (_spawnRearCor) StopRoutine(_spawnRearCor);
  _spawnRearCor = StartRoutine(RoutineCollection::Repeat(
      _spawnDelay, [this] { SpawnEnemy(RearSpawnDistance); }, 0.0f));
}

void EnemiesController::SetStartSpeed(float speed) {
  StartSpeed = speed;
  _cachedStartSpeed = speed;
}

// With a `_count` of 5, a `_startCount` of 3 sends in three, 9 sends in five, and -1 sends in
// five.
void EnemiesController::SpawnStartEnemies() {
  // The rest of the pool comes in from behind on the timer, one at a time, rather than all at once.
  const int32_t count = _startCount < 0 ? _count : std::min(_startCount, _count);
  for (int32_t i = 0; i < count; ++i) SpawnEnemy(engine::Random::Range(_startSpawnDistance.x, _startSpawnDistance.y));
}

void EnemiesController::SpawnEnemy(float distance) {
  if (_isStoped) return;
  Enemy* e = GetRearEnemy();
  if (!e) return;
  // At 0 the biker keeps the ExplosionDamage it already has.
  if (RamDamage > 0) e->ExplosionDamage = RamDamage;
  e->Init(StartSpeed, engine::Random::Range(RearSpeedSlowDelta.x, RearSpeedSlowDelta.y), EnemyMaxHp, distance, true);
}

// Hands out the lowest free slot and marks it taken at once, so the caller must put the biker into
// play. Destroyed bikers are passed over, and null means that nobody is available.
Enemy* EnemiesController::GetRearEnemy() {
  for (size_t i = 0; i < Enemies.size() && i < _rearEnemiesStatus.size(); ++i) {
    if (_rearEnemiesStatus[i]) continue;
    Enemy* e = Enemies[i].Get();
    if (!e) continue;
    _rearEnemiesStatus[i] = true;
    return e;
  }
  return nullptr;
}

// The dead biker's own slot is freed 1.5 seconds after its death. With a shorter `_spawnDelay` the
// replacement needs another free slot, and if there is none the repeat timer fills the place
// later.
void EnemiesController::SpawnEnemy(Enemy*) { StartRoutine(SpawnEnemyDelayed()); }

engine::Routine EnemiesController::SpawnEnemyDelayed() {
  co_await engine::WaitSeconds{_spawnDelay};
  SpawnEnemy(RearSpawnDistance);
}

void EnemiesController::StopSpawning(float delay) { StartRoutine(GetStopSpawningDelayed(delay)); }

engine::Routine EnemiesController::GetStopSpawningDelayed(float delay) {
  co_await engine::WaitSeconds{delay};  // a delay of 0 still waits for the next frame
  // The flag also silences replacements still waiting in SpawnEnemyDelayed, which stopping the
  // timer does not end.
  _isStoped = true;
  if (_spawnRearCor) StopRoutine(_spawnRearCor);
}

// Only frees the slot, as the biker has already hidden itself in ReturnToEc. A number outside the
// list is ignored.
void EnemiesController::ReturnEnemy(int32_t num, bool) {
  if (num >= 0 && static_cast<size_t>(num) < _rearEnemiesStatus.size())
    _rearEnemiesStatus[static_cast<size_t>(num)] = false;
}

void EnemiesController::Fields(engine::FieldVisitor& v) {
  v.Reference("EnemyTemplate", EnemyTemplate, engine::kRequired);
  // The pool is made while the scene loads, so a template that makes no Enemy shows here.
  v.Rule(!EnemyTemplate || _count <= 0 || !Enemies.empty(), "makes no Enemy");
  v.Reference("_path", _path, engine::kRequired);
}

}  // namespace game
