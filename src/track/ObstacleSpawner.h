#pragma once
// Lays obstacle rows across the road ahead of the player, one at a time at random intervals, from
// a fixed pool, and keeps the lane record: for every row laid, the lateral positions of its gaps
// and the distance at which it stands. Steering asks the record for the next gap ahead of a
// vehicle. When the finish comes near, spawning stops and the bunker's entrances become the last
// row. Rows keep coming after a game over, until the next start.
#include <vector>

#include "core/GameStateAction.h"
#include "movement/PathFollower.h"
#include "platform/math/Curve.h"
#include "platform/math/Vector2.h"
#include "platform/path/RoadPath.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"
#include "platform/runtime/Template.h"

namespace game {

class Obstacle;
class WinZone;

class ObstacleSpawner : public engine::Behaviour {
 public:
  // The scene's spawner: the cached one while it lives, else the first one found in the scene.
  static ObstacleSpawner* Instance();

  int32_t NumOfPooledObjects = 4;
  engine::Ref<PathFollower> PlayerPathFollower;
  // One per obstacle kind. Two rows in a row are never of the same kind; with a single kind the
  // repeat is allowed and the oldest row leaves the road before its instance is laid again.
  std::vector<engine::Template> ObstacleTemplates;
  // How often each kind is laid against the others (0: never); empty or all 0: all alike.
  std::vector<float> KindWeights;
  engine::Vector2 TimeBetweenObstacleSpawns{2.0f, 4.0f};
  engine::Curve ProbabilityCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  float AheadOfPlayer = 100.0f;
  engine::Ref<WinZone> _winZone;
  float _stopSpawningDistance = 100.0f;

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDisable() override;

  // A random lane of the first row at or ahead of `curDistance`, as (lane x, row distance);
  // (0, 0) when no row qualifies.
  engine::Vector2 GetNextPathX(float curDistance) const;

  void EnableSpawning();
  void DisableSpawning();
  // Removes every obstacle on the road, shrinking away or at once.
  void DisableAllObstacles(bool withAnimation);

  void OnGameStateChange(GameStateAction state);
  void ResetToStart();
  void SpawnObstacle(float aheadDist);
  Obstacle* GetRandomObstacle();
  engine::Vector3 GetSpawnPosition(float distanceAhead) const;
  engine::Quaternion GetSpawnRotation(float distanceAhead) const;

  engine::Routine DelayInstancing();
  engine::Routine StartSpawningObstacles();

  // A row: one (lane x, row distance) per lane, every element at the same distance. Rows come
  // in increasing distance, since each is laid ahead of a player distance that only grows.
  void AddRow(std::vector<engine::Vector2> row);
  void ClearRows();
  const std::vector<std::vector<engine::Vector2>>& Rows() const { return _curPath; }
  const std::vector<engine::Ref<Obstacle>>& CurrentObstacles() const { return _curObstacles; }
  const std::vector<std::vector<engine::Ref<Obstacle>>>& Pool() const { return _pooledObstacles; }

 private:
  void Subscribe(bool on);
  void RemoveOldest();
  float DistanceAhead(float aheadDist) const;
  // An empty row with room, from the rows kept since they were cleared (or made with the spawner).
  std::vector<engine::Vector2> TakeSpareRow();

  engine::Ref<PathFollower> _finishPathFollower;
  engine::Ref<engine::RoadPath> _path;
  std::vector<std::vector<engine::Ref<Obstacle>>> _pooledObstacles;
  std::vector<int32_t> _obstacleOffsets;
  int32_t _lastRand = 1337;
  std::vector<engine::Ref<Obstacle>> _curObstacles;
  std::vector<std::vector<engine::Vector2>> _curPath;
  std::vector<std::vector<engine::Vector2>> _spareRows;  // kept with their room, for rows to come
  engine::RoutineHandle _spawnCor;
  engine::Subscription _onGameStateChangeSubscription;  // from the first frame while enabled
};

}  // namespace game
