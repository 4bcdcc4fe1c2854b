/*
 * Keeps one endless routine going from game start that takes the next pooled object, activates it
 * and sets it on the road ahead of the player. A second routine per placed object switches it off
 * later. The pool is filled once on creation, and the game state events start and stop the
 * routines. An object stays in the pool while it is on the road, so its next turn must come after
 * its lifetime.
 */
#include "track/PickUpsSpawner.h"

#include "core/GameEvents.h"
#include "platform/runtime/Fields.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/services/Random.h"

namespace game {

void PickUpsSpawner::OnCreate() {
  _onGameStateChangeSubscription =
      GameEvents::Instance().OnGameStateChange.Listen(engine::Handler::Of<&PickUpsSpawner::OnGameStateChange>(this));
  CreatePickUps();
}

void PickUpsSpawner::CreatePickUps() {
  for (const engine::Template& templ : _pickUpsTemplates) {
    for (int32_t i = 0; i < _pickUpCount; ++i) {
      engine::SceneObject& made = scene().Instantiate(templ, &transform());
      _pickUpsPool.emplace_back(made);
      made.SetActive(false);
    }
  }
}

void PickUpsSpawner::OnGameStateChange(GameStateAction gameStateAction) {
  switch (gameStateAction) {
    // Win ends only the placing, so pickups already out still reach the end of GetLife;
    // GamePreStart stops those routines as well.
    case GameStateAction::Win: StopRoutine(_spawningRoutine); break;
    case GameStateAction::GameStart: _spawningRoutine = StartRoutine(GetSpawning()); break;
    case GameStateAction::GamePreStart: StopAllRoutines(); break;
    default: break;
  }
}

engine::SceneObject* PickUpsSpawner::GetPickUp() {
  // Handed out in turn: the front goes straight to the back. Entries destroyed with their
  // scene are skipped rather than handed out.
  for (size_t tries = _pickUpsPool.size(); tries > 0; --tries) {
    engine::Ref<engine::SceneObject> next = _pickUpsPool.front();
    _pickUpsPool.pop_front();
    // With the defaults and one template, 5 objects at 4 s or more apart come round again after 20
    // s at the earliest, past the 10 s lifetime.
    _pickUpsPool.push_back(next);
    if (engine::SceneObject* object = next.Get()) return object;
  }
  return nullptr;
}

engine::Routine PickUpsSpawner::GetSpawning() {
  for (;;) {
    if (engine::SceneObject* pickUp = GetPickUp()) {
      pickUp->SetActive(true);
      Spawn(*pickUp);
    }
    co_await engine::WaitSeconds{engine::Random::Range(_spawnDelay.x, _spawnDelay.y)};
  }
}

void PickUpsSpawner::Spawn(engine::SceneObject& spawnObject) {
  PathFollower* follower = _playerPathFollower.Get();
  const engine::RoadPath* path = follower ? follower->Path.Get() : nullptr;
  if (!path) return;
  const float d = follower->DistanceTravelled + _offset;
  spawnObject.transform().SetPosition(path->PointAtDistance(d, engine::EndOfPath::Loop));
  // The quarter turn is multiplied on the right, so it rolls the object about its own z axis after
  // the road's rotation.
  spawnObject.transform().SetRotation(path->RotationAtDistance(d, engine::EndOfPath::Loop) *
                                      engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
  StartRoutine(GetLife(spawnObject));
}

// Takes a Ref because the object may be destroyed during the wait, when a plain reference would
// dangle.
engine::Routine PickUpsSpawner::GetLife(engine::Ref<engine::SceneObject> spawnObject) {
  co_await engine::WaitSeconds{_lifeTime};
  if (engine::SceneObject* object = spawnObject.Get()) object->SetActive(false);
}

void PickUpsSpawner::Fields(engine::FieldVisitor& v) {
  v.Reference("_playerPathFollower", _playerPathFollower, engine::kRequired);
}

}  // namespace game
