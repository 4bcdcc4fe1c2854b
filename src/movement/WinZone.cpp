#include "movement/WinZone.h"

#include "core/GameEvents.h"
#include "enemies/EnemiesController.h"
#include "enemies/Enemy.h"
#include "gunship/Copter.h"
#include "gunship/GunshipController.h"
#include "movement/Car.h"
#include "platform/runtime/Fields.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"

namespace game {

void WinZone::OnCreate() {
  _onGameStateChangeSubscription =
      GameEvents::Instance().OnGameStateChange.Listen(engine::Handler::Of<&WinZone::OnGameStateChange>(this));
}

void WinZone::OnFirstFrame() {
  Car* car = Car::Instance();
  _playerFollower = car ? car->Follower : engine::Ref<game::PathFollower>();
  if (game::PathFollower* f = _playerFollower.Get()) _playerSpeed = f->MovementSpeed;
}

std::vector<engine::Vector2> WinZone::GetPaths(float curDistance) const {
  std::vector<engine::Vector2> paths;
  paths.reserve(_targetPathsEnters.size());
  GetPaths(curDistance, paths);
  return paths;
}

void WinZone::GetPaths(float curDistance, std::vector<engine::Vector2>& out) const {
  out.clear();
  for (const auto& entrance : _targetPathsEnters) {
    if (entrance) out.emplace_back(entrance->transform().LocalPosition().x, curDistance);
  }
}

void WinZone::OnGameStateChange(GameStateAction action) {
  if (action == GameStateAction::GameOver) {
    // A car lost before the doors shut ends the finish: no sealing, and no Win after the loss.
    StopAllRoutines();
    return;
  }
  if (action != GameStateAction::GameStart) return;
  StopAllRoutines();
  _finishing = false;
  _doorsClosed = false;
  game::PathFollower* zone = PathFollower.Get();
  game::PathFollower* car = _playerFollower.Get();
  if (zone && car) {
    zone->MoveTo(car->DistanceTravelled + _levelTime * _playerSpeed);
    zone->Move();
  }
  if (engine::AnimationPlayer* bunker = _bunkerAnimation.Get()) bunker->Play("BunkerOpen");
}

void WinZone::OnTriggerEnter(engine::Collider& other) {
  engine::Transform* parent = other.transform().Parent();
  Car* car = parent ? parent->sceneObject().GetComponent<Car>() : nullptr;
  if (!car || _finishing) return;
  game::PathFollower* follower = car->Follower.Get();
  if (!follower) return;
  Finish(*follower);
}

void WinZone::Finish(game::PathFollower& carFollower) {
  _finishing = true;
  _doorsClosed = false;
  StartRoutine(GetCarStoping(carFollower));
  // The gunship coasts in behind the car, so the camera stays on the bunker instead of flying on
  // over it.
  if (GunshipController* gun = _gunshipController.Get(); gun && gun->_pathFollower)
    StartRoutine(GetCarStoping(gun->_pathFollower));
  StartRoutine(GetCheckWin());
  EnemiesController* enemies = _enemiesController.Get();
  if (enemies) {
    for (const auto& ref : enemies->Enemies) {
      Enemy* enemy = ref.Get();
      if (!enemy || !enemy->sceneObject().ActiveSelf()) continue;
      game::Steering* steering = enemy->Steering.Get();
      game::PathFollower* follower = enemy->PathFol.Get();
      if (steering && follower) steering->ChangeSpeed(follower->MovementSpeed, 15.0f, 2.0f);
    }
    enemies->StopSpawning(_finishEnemiesSpawningTime);
    enemies->StartSpeed = _enemiesFinishSpeed;
  }
  if (engine::AnimationPlayer* bunker = _bunkerAnimation.Get()) bunker->Play("BunkerClose");
  StartRoutine(GetDoorsClosing());
}

engine::Routine WinZone::GetDoorsClosing() {
  float closing = _doorsClosingTime;
  if (closing < 0.0f) {
    const engine::AnimationPlayer* bunker = _bunkerAnimation.Get();
    closing = bunker && bunker->HasClip("BunkerClose") ? bunker->ClipLength("BunkerClose") : 0.0f;
  }
  co_await engine::WaitSeconds{closing};
  SealDoors();
}

// The player keeps the gun until now: whatever reached the car before the doors shut was theirs
// to stop. From here on nothing can hurt it.
void WinZone::SealDoors() {
  _doorsClosed = true;
  if (GunshipController* gun = _gunshipController.Get()) {
    gun->HideCrosshair();
    gun->SetEnabled(false);
  }
  if (Copter* copter = _copter.Get()) copter->SetFinalStage();
  BlowUpAtDoors();
}

float WinZone::DoorsDistance() const {
  const game::PathFollower* zone = PathFollower.Get();
  return (zone ? zone->DistanceTravelled : 0.0f) + _doorsOffset;
}

// From the car's entry the closing doorway is a wall to the bikers: one that reaches it blows up
// against it, in view, and hurts nothing. A biker already behind the car's tail can still ram it
// until the doors are shut, while the player still holds the gun.
void WinZone::Tick() {
  if (_finishing) BlowUpAtDoors();
}

void WinZone::BlowUpAtDoors() {
  EnemiesController* enemies = _enemiesController.Get();
  if (!enemies) return;
  const float doors = DoorsDistance();
  for (const auto& ref : enemies->Enemies) {
    Enemy* enemy = ref.Get();
    if (!enemy || !enemy->sceneObject().ActiveSelf() || enemy->Exploded()) continue;
    const game::PathFollower* follower = enemy->PathFol.Get();
    // The biker's nose reaches the doors half a bike length before its centre does.
    if (follower && follower->DistanceTravelled + enemy->ExplosionDistance >= doors) enemy->Explode(false, false);
  }
}

engine::Routine WinZone::GetCarStoping(engine::Ref<game::PathFollower> pathFollower) {
  float t = 0.0f;
  while (t < 1.0f) {
    const float dt = engine::Time::DeltaTime();
    t += dt;
    if (game::PathFollower* f = pathFollower.Get()) f->MovementSpeed = engine::Mathf::Lerp(f->MovementSpeed, 0.0f, dt);
    co_await engine::NextFrame{};
  }
  if (game::PathFollower* f = pathFollower.Get()) f->MovementSpeed = 0.0f;
}

engine::Routine WinZone::GetCheckWin() {
  for (;;) {
    co_await engine::WaitSeconds{1.0f};
    int active = 0;
    if (EnemiesController* enemies = _enemiesController.Get()) {
      for (const auto& ref : enemies->Enemies) {
        if (Enemy* e = ref.Get(); e && e->sceneObject().ActiveSelf()) ++active;
      }
    }
    // Win waits for the doors: until they are shut the car can still be lost.
    if (active <= 0 && _doorsClosed) {
      GameEvents::GameStateChange(GameStateAction::Win);
      co_return;
    }
  }
}

void WinZone::Fields(engine::FieldVisitor& v) {
  v.Reference("PathFollower", PathFollower, engine::kRequired);
  v.Reference("_bunkerAnimation", _bunkerAnimation, engine::kRequired);
  v.Reference("_enemiesController", _enemiesController, engine::kRequired);
  v.Reference("_gunshipController", _gunshipController, engine::kRequired);
  v.Reference("_copter", _copter, engine::kRequired);
  v.References("_targetPathsEnters", _targetPathsEnters, engine::kRequired);
}

}  // namespace game
