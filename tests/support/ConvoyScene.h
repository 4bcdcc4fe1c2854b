#pragma once
// A small convoy scene for tests and benchmarks: a closed road, a player follower standing in for
// the gunship, and the stage's own car and enemy pool, with the lane record.
#include <algorithm>
#include <string>

#include "content/Templates.h"
#include "enemies/EnemiesController.h"
#include "enemies/Enemy.h"
#include "movement/Car.h"
#include "support/TestRoad.h"
#include "support/TestWorld.h"
#include "track/ObstacleSpawner.h"

namespace testing_support {

struct ConvoyScene {
  engine::RoadPath* road = nullptr;
  game::PathFollower* player = nullptr;
  game::Car* car = nullptr;
  game::ObstacleSpawner* spawner = nullptr;
  game::EnemiesController* controller = nullptr;

  // `enemies` is the pool size; the player follower (the gunship's stand-in) rides at 20. The
  // closed road is `roadLength` long, with a bend every 42 or so.
  ConvoyScene(TestWorld& world, int enemies, float playerSpeed = 20.0f, float roadLength = 2000.0f) {
    engine::Scene& scene = world.scene();
    road = &MakeLoopRoad(scene, roadLength, std::max(48, static_cast<int>(roadLength / 42.0f)));
    world.Spawn("Player", [&](engine::SceneObject& o) {
      player = &o.AddComponent<game::PathFollower>([&](game::PathFollower& f) {
        f.Path = road;
        f.IsPlayer = true;
        f.MovementSpeed = playerSpeed;
        f.DistanceTravelled = 100.0f;
      });
    });
    car = scene.Instantiate(content::CarTemplate(*road)).GetComponent<game::Car>();
    world.Spawn("ObstacleSpawner", [&](engine::SceneObject& o) { spawner = &o.AddComponent<game::ObstacleSpawner>(); });
    world.Spawn("EnemiesController", [&](engine::SceneObject& o) {
      controller = &o.AddComponent<game::EnemiesController>([&](game::EnemiesController& ec) {
        ec.EnemyTemplate = content::EnemyTemplate();
        ec._path = road;
        ec._count = enemies;
        ec._startSpawnDistance = {-10.0f, 10.0f};
        ec.RearSpeedSlowDelta = {2.0f, 5.0f};
      });
    });
    controller->CreateEnemies();
  }
};

}  // namespace testing_support
