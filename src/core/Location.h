#pragma once
// The location switcher: keeps the current location's index in stored settings and applies that
// location to the scene (road surface, enemy template and pool, car model, scenery). The game
// manager moves on to the next location after the last stage of one is won.
#include <functional>
#include <vector>

#include "core/GameStateAction.h"
#include "core/LocationPreset.h"
#include "platform/path/RoadMeshBuilder.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"

namespace game {

class EnemiesController;

class Location : public engine::Behaviour {
 public:
  engine::Ref<EnemiesController> _enemiesController;
  engine::Ref<engine::RoadMeshBuilder> _road;
  engine::Ref<engine::SceneObject> _winZone;
  std::vector<LocationPreset> _locations;

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnFirstFrame() override;

  void Next();
  void Prev();
  void SetLocation();
  // Called with the location's index each time one is set, for the stage to play it its own way.
  std::function<void(size_t)> Applied;
  void CorrectIndex();
  void OnGameStateChange(GameStateAction gameState);

  int32_t CurrentLocationIndex() const { return _currentLocationIndex(); }

 private:
  int32_t _currentLocationIndex() const;
  void _currentLocationIndex(int32_t index);
  engine::Subscription _onGameStateChangeSubscription;
};

}  // namespace game
