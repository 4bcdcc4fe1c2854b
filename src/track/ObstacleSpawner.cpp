#include "track/ObstacleSpawner.h"

#include <algorithm>

#include "platform/runtime/World.h"
#include "platform/services/Random.h"

namespace game {
namespace {
engine::Ref<ObstacleSpawner> _instance;  // the cached scene spawner
}

ObstacleSpawner* ObstacleSpawner::Instance() {
  if (ObstacleSpawner* cached = _instance.Get()) return cached;
  engine::World* world = engine::World::TryCurrent();
  ObstacleSpawner* found = world ? world->ActiveScene().FindFirst<ObstacleSpawner>() : nullptr;
  _instance = found;
  return found;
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

}  // namespace game
