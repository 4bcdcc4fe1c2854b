#include "track/ObstacleSpawner.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "movement/WinZone.h"
#include "platform/runtime/Fields.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"
#include "platform/runtime/World.h"
#include "platform/services/Random.h"
#include "track/Obstacle.h"
#include "track/PickUp.h"

namespace game {
namespace {
engine::Ref<ObstacleSpawner> _instance;  // the cached scene spawner
// Rows a stage lays, and lanes a row has, with room to spare.
constexpr size_t kRowsRoom = 64;
constexpr size_t kLanesRoom = 4;
}  // namespace

ObstacleSpawner* ObstacleSpawner::Instance() {
  if (ObstacleSpawner* cached = _instance.Get()) return cached;
  engine::World* world = engine::World::TryCurrent();
  ObstacleSpawner* found = world ? world->ActiveScene().FindFirst<ObstacleSpawner>() : nullptr;
  _instance = found;
  return found;
}

void ObstacleSpawner::OnCreate() {
  if (engine::SceneObject* road = scene().FindWithTag("Path")) _path = road->GetComponent<engine::RoadPath>();
  // Rows and their lanes, and the rows on the road, made with the stage, so laying a row in play
  // allocates nothing.
  _curPath.reserve(kRowsRoom);
  _curObstacles.reserve(static_cast<size_t>(std::max(NumOfPooledObjects, 0)) + 2);
  _spareRows.resize(kRowsRoom);
  for (auto& row : _spareRows) row.reserve(kLanesRoom);
}

void ObstacleSpawner::OnFirstFrame() {
  if (WinZone* zone = _winZone.Get()) _finishPathFollower = zone->PathFollower;
  Subscribe(true);
  StartRoutine(DelayInstancing());
}

void ObstacleSpawner::OnDisable() { Subscribe(false); }

void ObstacleSpawner::Subscribe(bool on) {
  if (on == _onGameStateChangeSubscription.Active()) return;
  if (on) {
    _onGameStateChangeSubscription =
        GameEvents::Instance().OnGameStateChange.Listen(engine::Handler::Of<&ObstacleSpawner::OnGameStateChange>(this));
  } else {
    _onGameStateChangeSubscription.Reset();
  }
}

engine::Routine ObstacleSpawner::DelayInstancing() {
  const size_t kinds = ObstacleTemplates.size();
  const size_t perKind = static_cast<size_t>(std::max(NumOfPooledObjects, 0));
  _pooledObstacles.assign(kinds, {});
  _obstacleOffsets.assign(kinds, 0);
  for (size_t i = 0; i < kinds; ++i) {
    for (size_t j = 0; j < perKind; ++j) {
      engine::SceneObject& made = scene().Instantiate(ObstacleTemplates[i], &transform());
      _pooledObstacles[i].emplace_back(made.GetComponent<Obstacle>());
    }
  }
  // One frame as the templates made them, so active templates run their creation step first.
  co_await engine::NextFrame{};
  for (const auto& kind : _pooledObstacles) {
    for (const auto& o : kind) {
      if (o) o->sceneObject().SetActive(false);
    }
  }
}

void ObstacleSpawner::OnGameStateChange(GameStateAction state) {
  switch (state) {
    case GameStateAction::GamePreStart:
      ResetToStart();
      EnableSpawning();
      break;
    case GameStateAction::WinConditionReached:
    case GameStateAction::Win: StopAllRoutines(); break;
    default: break;  // rows keep coming after a game over, until the next start
  }
}

void ObstacleSpawner::ResetToStart() {
  StopAllRoutines();
  for (const auto& kind : _pooledObstacles) {
    for (const auto& o : kind) {
      if (!o) continue;
      o->Restore();
      o->sceneObject().SetActive(false);
    }
  }
  _curObstacles.clear();
  ClearRows();
}

void ObstacleSpawner::ClearRows() {
  for (auto& row : _curPath) _spareRows.push_back(std::move(row));
  _curPath.clear();
}

std::vector<engine::Vector2> ObstacleSpawner::TakeSpareRow() {
  if (_spareRows.empty()) return {};
  std::vector<engine::Vector2> row = std::move(_spareRows.back());
  _spareRows.pop_back();
  row.clear();
  return row;
}

void ObstacleSpawner::EnableSpawning() {
  if (_spawnCor) StopRoutine(_spawnCor);
  _spawnCor = StartRoutine(StartSpawningObstacles());
}

void ObstacleSpawner::DisableSpawning() {
  if (_spawnCor) StopRoutine(_spawnCor);
}

engine::Routine ObstacleSpawner::StartSpawningObstacles() {
  for (;;) {
    SpawnObstacle(AheadOfPlayer);
    // Read for every row, so a change of pace (the ride's) holds from the next row on.
    const engine::Vector2 delay = TimeBetweenObstacleSpawns;
    const float u = engine::Random::Range(0.0f, 1.0f);
    const float wait = engine::Mathf::Lerp(delay.x, delay.y, ProbabilityCurve.Evaluate(u));
    float t = 0.0f;
    while (t < wait) {
      t += engine::Time::DeltaTime();
      co_await engine::NextFrame{};
    }
    PathFollower* player = PlayerPathFollower.Get();
    PathFollower* finish = _finishPathFollower.Get();
    WinZone* zone = _winZone.Get();
    if (!player || !finish || !zone) continue;
    const float e = player->DistanceTravelled + _stopSpawningDistance;
    if (e > finish->DistanceTravelled) {
      std::vector<engine::Vector2> row = TakeSpareRow();
      zone->GetPaths(e, row);
      AddRow(std::move(row));
      StopAllRoutines();
      co_return;
    }
  }
}

float ObstacleSpawner::DistanceAhead(float aheadDist) const {
  const PathFollower* player = PlayerPathFollower.Get();
  return (player ? player->DistanceTravelled : 0.0f) + aheadDist;
}

engine::Vector3 ObstacleSpawner::GetSpawnPosition(float distanceAhead) const {
  const engine::RoadPath* path = _path.Get();
  return path ? path->PointAtDistance(DistanceAhead(distanceAhead), engine::EndOfPath::Loop) : engine::Vector3::Zero();
}

engine::Quaternion ObstacleSpawner::GetSpawnRotation(float distanceAhead) const {
  const engine::RoadPath* path = _path.Get();
  const engine::Quaternion along = path
                                       ? path->RotationAtDistance(DistanceAhead(distanceAhead), engine::EndOfPath::Loop)
                                       : engine::Quaternion::Identity();
  return along * engine::Quaternion::Euler(0.0f, 0.0f, 90.0f);
}

void ObstacleSpawner::SpawnObstacle(float aheadDist) {
  // With a single kind the instance about to be handed out may still stand on the road as the
  // oldest row: that row leaves first, so an instance is never laid twice at once.
  if (_pooledObstacles.size() == 1 && static_cast<int32_t>(_curObstacles.size()) >= NumOfPooledObjects) RemoveOldest();
  Obstacle* o = GetRandomObstacle();
  if (!o) return;
  o->Appear();
  _curObstacles.emplace_back(o);
  const float d = DistanceAhead(aheadDist);
  o->transform().SetPosition(GetSpawnPosition(aheadDist));
  o->transform().SetLocalRotation(GetSpawnRotation(aheadDist));
  std::vector<engine::Vector2> row = TakeSpareRow();
  o->GetPaths(d, row);
  AddRow(std::move(row));
  if (static_cast<int32_t>(_curObstacles.size()) >= NumOfPooledObjects + 1) RemoveOldest();
}

void ObstacleSpawner::RemoveOldest() {
  if (_curObstacles.empty()) return;
  Obstacle* oldest = _curObstacles.front().Get();
  _curObstacles.erase(_curObstacles.begin());
  if (!oldest) return;
  if (PickUp* pickUp = oldest->PickUp.Get()) {
    pickUp->sceneObject().SetActive(false);
    oldest->PickUp = nullptr;
  }
  oldest->sceneObject().SetActive(false);
}

Obstacle* ObstacleSpawner::GetRandomObstacle() {
  const int32_t kinds = static_cast<int32_t>(_pooledObstacles.size());
  if (kinds == 0 || NumOfPooledObjects <= 0) return nullptr;  // the pool is not made yet, or empty
  float total = 0.0f;
  int32_t weighted = 0;
  if (KindWeights.size() == static_cast<size_t>(kinds)) {
    for (float w : KindWeights) {
      if (w > 0.0f) {
        total += w;
        ++weighted;
      }
    }
  }
  int32_t r = 0;
  if (weighted == 0) {
    r = engine::Random::Range(0, kinds);
    while (kinds > 1 && r == _lastRand) r = engine::Random::Range(0, kinds);
  } else {
    // By weight; with more than one kind laid, never the same kind twice running.
    for (int tries = 0; tries < 16; ++tries) {
      float u = engine::Random::Range(0.0f, total);
      r = 0;
      while (r + 1 < kinds &&
             (KindWeights[static_cast<size_t>(r)] <= 0.0f || u >= KindWeights[static_cast<size_t>(r)])) {
        u -= std::max(KindWeights[static_cast<size_t>(r)], 0.0f);
        ++r;
      }
      while (r > 0 && KindWeights[static_cast<size_t>(r)] <= 0.0f) --r;  // rounding at the top end
      if (weighted == 1 || r != _lastRand) break;
    }
  }
  _lastRand = r;
  int32_t& offset = _obstacleOffsets[static_cast<size_t>(r)];
  if (offset >= NumOfPooledObjects) offset = 0;
  const int32_t j = offset++;
  return _pooledObstacles[static_cast<size_t>(r)][static_cast<size_t>(j)].Get();
}

void ObstacleSpawner::DisableAllObstacles(bool withAnimation) {
  for (const auto& ref : _curObstacles) {
    Obstacle* o = ref.Get();
    if (!o || !o->sceneObject().ActiveSelf()) continue;
    if (withAnimation) {
      o->ResetWithAnimation();
    } else {
      o->ResetInstantly();
    }
  }
  _curObstacles.clear();
}

engine::Vector2 ObstacleSpawner::GetNextPathX(float curDistance) const {
  // Rows are in increasing distance, so the first one at or ahead is found by binary search.
  auto row = std::lower_bound(_curPath.begin(), _curPath.end(), curDistance,
                              [](const std::vector<engine::Vector2>& r, float d) { return r.front().y < d; });
  if (row == _curPath.end()) return {0.0f, 0.0f};
  return (*row)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(row->size())))];
}

void ObstacleSpawner::AddRow(std::vector<engine::Vector2> row) {
  if (row.empty()) return;  // every row offers at least one lane
  // Kept in distance order even if a row ever came late, so the search stays right.
  const float d = row.front().y;
  auto at = std::upper_bound(_curPath.begin(), _curPath.end(), d,
                             [](float value, const std::vector<engine::Vector2>& r) { return value < r.front().y; });
  _curPath.insert(at, std::move(row));
}

void ObstacleSpawner::Fields(engine::FieldVisitor& v) {
  v.Reference("PlayerPathFollower", PlayerPathFollower, engine::kRequired);
  v.Reference("_winZone", _winZone, engine::kRequired);
}

}  // namespace game
