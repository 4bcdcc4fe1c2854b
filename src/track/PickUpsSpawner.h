#pragma once
// Places collectables on the road ahead of the player at random intervals, from a fixed pool
// handed out in turn, and takes each away again after its lifetime. Pickups keep coming after a
// game over, until the next start.
#include <deque>
#include <vector>

#include "core/GameStateAction.h"
#include "movement/PathFollower.h"
#include "platform/math/Vector2.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"
#include "platform/runtime/Template.h"

namespace game {

class PickUpsSpawner : public engine::Behaviour {
 public:
  engine::Ref<PathFollower> _playerPathFollower;
  std::vector<engine::Template> _pickUpsTemplates;
  int32_t _pickUpCount = 5;
  engine::Vector2 _spawnDelay{4.0f, 8.0f};
  float _lifeTime = 10.0f;
  float _offset = 100.0f;

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;

  void OnGameStateChange(GameStateAction gameStateAction);
  void CreatePickUps();
  engine::SceneObject* GetPickUp();
  void Spawn(engine::SceneObject& spawnObject);

  engine::Routine GetSpawning();
  engine::Routine GetLife(engine::Ref<engine::SceneObject> spawnObject);

  const std::deque<engine::Ref<engine::SceneObject>>& Pool() const { return _pickUpsPool; }

 private:
  std::deque<engine::Ref<engine::SceneObject>> _pickUpsPool;
  engine::RoutineHandle _spawningRoutine;
  engine::Subscription _onGameStateChangeSubscription;
};

}  // namespace game
