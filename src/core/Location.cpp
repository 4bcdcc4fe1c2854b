/*
 * Applies one entry of `_locations` to the scene, chosen by an index that lives in stored settings
 * and not in a member. Next and Prev write the moved index first, let CorrectIndex bring it back
 * into range, then have SetLocation read it again and apply it. SetLocation clears the enemy pool,
 * swaps road, enemy template and models, and only then builds the new pool. Game-state events
 * touch nothing but the win zone.
 */
#include "core/Location.h"

#include <string>

#include "core/Environment.h"
#include "core/GameEvents.h"
#include "enemies/EnemiesController.h"
#include "movement/Car.h"
#include "platform/runtime/Fields.h"
#include "platform/base/Log.h"
#include "platform/services/StoredSettings.h"

namespace game {

namespace {
constexpr const char* kLocationKey = "LocationIndex";

void SetPartActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

int32_t Location::_currentLocationIndex() const { return engine::StoredSettings::GetInt(kLocationKey, 0); }
void Location::_currentLocationIndex(int32_t index) { engine::StoredSettings::SetInt(kLocationKey, index); }

void Location::OnCreate() {
  _onGameStateChangeSubscription =
      GameEvents::Instance().OnGameStateChange.Listen(engine::Handler::Of<&Location::OnGameStateChange>(this));
}

void Location::OnFirstFrame() { SetLocation(); }

void Location::OnGameStateChange(GameStateAction gameState) {
  if (gameState == GameStateAction::GamePreStart) SetPartActive(_winZone, true);
  if (gameState == GameStateAction::GameOver) SetPartActive(_winZone, false);
}

// With three locations and 2 stored, 3 is written, CorrectIndex turns it into 0, and SetLocation
// applies the first location.
void Location::Next() {
  _currentLocationIndex(_currentLocationIndex() + 1);
  CorrectIndex();
  SetLocation();
}

// Stepping back from 0 writes -1, which CorrectIndex turns into the last index.
void Location::Prev() {
  _currentLocationIndex(_currentLocationIndex() - 1);
  CorrectIndex();
  SetLocation();
}

// Jumps to the opposite end instead of taking a remainder: in a list of three, 7 becomes 0 and not
// 1, and -5 becomes 2. An index in range is not written again.
void Location::CorrectIndex() {
  const auto count = static_cast<int32_t>(_locations.size());
  const int32_t index = _currentLocationIndex();
  if (index >= count) {
    _currentLocationIndex(0);
  } else if (index < 0) {
    _currentLocationIndex(count - 1);
  }
}

void Location::SetLocation() {
  if (_locations.empty()) return;
  const int32_t stored = _currentLocationIndex();
  if (stored < 0 || stored >= static_cast<int32_t>(_locations.size())) {
    // A stored index from a longer list (or a damaged file): wrap it as Next and Prev do.
    CorrectIndex();
    engine::Log::Warning("Stored location " + std::to_string(stored) + " does not exist; playing location " +
                         std::to_string(_currentLocationIndex()) + " instead");
  }
  const auto index = static_cast<size_t>(_currentLocationIndex());

  SetPartActive(_winZone, true);
  EnemiesController* enemies = _enemiesController.Get();
  // The old pool has to go first, because CreateEnemies appends to the pool and numbers its bikers
  // from 0.
  if (enemies) enemies->DestroyEnemies();
  const LocationPreset& p = _locations[index];
  if (engine::RoadMeshBuilder* road = _road.Get()) {
    road->RoadMaterial = p.RoadMaterial;
    road->Rebuild();
  }
  if (enemies) enemies->EnemyTemplate = p.EnemyTemplate;
  if (Car* car = Car::Instance()) car->ModelParent = p.PlayerModel;
  for (size_t j = 0; j < _locations.size(); ++j) {
    const bool current = j == index;
    SetPartActive(_locations[j].PlayerModel, current);
    if (Environment* environment = _locations[j].Environment.Get()) environment->sceneObject().SetActive(current);
  }
  // Runs after `EnemyTemplate` is set above, since the new pool is instantiated from it.
  if (enemies) enemies->CreateEnemies();
  // Told last, so the callback finds the scene already switched and the new pool made.
  if (Applied) Applied(index);
}

void LocationPreset::Fields(engine::FieldVisitor& v) {
  v.Reference("EnemyTemplate", EnemyTemplate, engine::kRequired);
  v.Reference("PlayerModel", PlayerModel, engine::kRequired);
  v.Reference("RoadMaterial", RoadMaterial, engine::kRequired);
  v.Reference("Environment", Environment, engine::kRequired);
}

void Location::Fields(engine::FieldVisitor& v) {
  v.Records("_locations", _locations, engine::kRequired);
  v.Rule(!_locations.empty(), "is empty");
  v.Reference("_enemiesController", _enemiesController, engine::kRequired);
  v.Reference("_road", _road, engine::kRequired);
  v.Reference("_winZone", _winZone, engine::kRequired);
}

}  // namespace game
