#pragma once
// The bunker at the end of a stage. At the start of a run it is placed a set travel time of the
// car ahead of the car and opens. When the car drives into its trigger zone the finish runs: the
// car coasts to a stop, the enemies slow down, spawning winds down, the gun is put away, the camera
// flies its final path and the bunker closes; then a check once a second broadcasts Win as soon as
// no enemy is left. Its entrances become the last row of lanes, so vehicles steer into them.
#include <vector>

#include "core/GameStateAction.h"
#include "movement/PathFollower.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/math/Vector2.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"

namespace game {

class EnemiesController;
class GunshipController;
class Copter;

class WinZone : public engine::Behaviour {
 public:
  engine::Ref<game::PathFollower> PathFollower;           // places the bunker on the road
  engine::Ref<engine::AnimationPlayer> _bunkerAnimation;  // "BunkerOpen" and "BunkerClose"
  engine::Ref<EnemiesController> _enemiesController;
  engine::Ref<GunshipController> _gunshipController;
  engine::Ref<Copter> _copter;
  float _levelTime = 30.0f;
  float _enemiesFinishSpeed = 25.0f;
  float _finishEnemiesSpawningTime = 3.0f;
  // Seconds from the car's entry until the doors are shut (the close clip's length when unset).
  float _doorsClosingTime = -1.0f;
  // Road distance from the zone's follower to the doors' face (negative: before the zone).
  float _doorsOffset = -5.0f;
  std::vector<engine::Ref<engine::SceneObject>> _targetPathsEnters;  // local x of each is a lane

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void Tick() override;

  // One (entrance x, curDistance) per entrance, in entrance order.
  std::vector<engine::Vector2> GetPaths(float curDistance) const;
  // The same into `out`, which keeps its room (cleared first).
  void GetPaths(float curDistance, std::vector<engine::Vector2>& out) const;
  void OnGameStateChange(GameStateAction action);

  engine::Routine GetCarStoping(engine::Ref<game::PathFollower> pathFollower);
  engine::Routine GetCheckWin();
  engine::Routine GetDoorsClosing();

  bool Finishing() const { return _finishing; }
  bool DoorsClosed() const { return _doorsClosed; }
  // Road distance of the doors' face.
  float DoorsDistance() const;

 private:
  void Finish(game::PathFollower& carFollower);
  void SealDoors();
  // Every biker still riding at or past the doors blows up against them.
  void BlowUpAtDoors();

  engine::Ref<game::PathFollower> _playerFollower;
  float _playerSpeed = 0.0f;
  // The finish runs once a stage: a car with several colliders enters once.
  bool _finishing = false;
  bool _doorsClosed = false;
  engine::Subscription _onGameStateChangeSubscription;
};

}  // namespace game
