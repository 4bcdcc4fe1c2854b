#pragma once
// Lays obstacle rows ahead of the player and keeps the lane record: for every row laid, the
// lateral positions of its gaps and the distance at which it stands. Steering asks the record for
// the next gap ahead of a vehicle. (Laying rows joins this class with the track.)
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/runtime/Component.h"

namespace game {

class ObstacleSpawner : public engine::Behaviour {
 public:
  // The scene's spawner: the cached one while it lives, else the first one found in the scene.
  static ObstacleSpawner* Instance();

  // A random lane of the first row at or ahead of `curDistance`, as (lane x, row distance);
  // (0, 0) when no row qualifies.
  engine::Vector2 GetNextPathX(float curDistance) const;

  // A row: one (lane x, row distance) per lane, every element at the same distance. Rows come
  // in increasing distance, since each is laid ahead of a player distance that only grows.
  void AddRow(std::vector<engine::Vector2> row);
  void ClearRows() { _curPath.clear(); }
  const std::vector<std::vector<engine::Vector2>>& Rows() const { return _curPath; }

 private:
  std::vector<std::vector<engine::Vector2>> _curPath;
};

}  // namespace game
