#pragma once
// A small convoy scene for tests and benchmarks: a closed road, a player follower standing in for
// the gunship, the convoy car, the lane record and the enemy pool with its templates.
#include <string>

#include "core/LocalAudio.h"
#include "enemies/EnemiesController.h"
#include "enemies/Enemy.h"
#include "movement/Car.h"
#include "movement/Ragdoll.h"
#include "movement/Steering.h"
#include "movement/Tilter.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestRoad.h"
#include "support/TestWorld.h"
#include "track/ObstacleSpawner.h"

namespace testing_support {

inline engine::Template RagdollTemplate() {
  return {"Ragdoll", [](engine::SceneObject& root) {
            engine::SceneObject& pelvis = root.scene().CreateObject("Pelvis", &root.transform());
            pelvis.Tag = "Pelvis";
            pelvis.transform().SetLocalPosition({0, 1, 0});
            pelvis.AddComponent<engine::SphereCollider>([](engine::SphereCollider& s) { s.Radius = 0.2f; });
            pelvis.AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) { r.UseGravity = false; });
          }};
}

inline engine::Template EnemyTemplate() {
  return {"Enemy", [](engine::SceneObject& root) {
            engine::Scene& scene = root.scene();
            root.Tag = "Enemy";
            auto& follower = root.AddComponent<game::PathFollower>([](game::PathFollower& f) { f.MovementSpeed = 0; });
            auto& rb = root.AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) { r.IsKinematic = true; });
            engine::SceneObject& lane = scene.CreateObject("Lane", &root.transform());
            engine::SceneObject& model = scene.CreateObject("Model", &lane.transform());
            engine::SceneObject& hitbox = scene.CreateObject("Collider", &root.transform());
            hitbox.Layer = engine::Layers::Enemy;
            auto& collider = hitbox.AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) { b.Size = {0.8f, 1.2f, 1.8f}; });
            auto& explosion = scene.CreateObject("Explosion", &root.transform()).AddComponent<engine::ParticleEffect>(
                [](engine::ParticleEffect& p) { p.PlayOnEnable = false; });
            auto& audio = root.AddComponent<game::LocalAudio>([](game::LocalAudio& a) {
              a.Clips = {{"explosion", {engine::AudioClip::Click("explosion")}}};
            });
            auto& ragdoll = root.AddComponent<game::Ragdoll>([](game::Ragdoll& r) { r._ragdollTemplate = RagdollTemplate(); });
            root.AddComponent<game::Steering>([&](game::Steering& s) { s.LocalTrans = lane; });
            lane.AddComponent<game::Tilter>([&](game::Tilter& t) { t.BikerTransform = model; });
            root.AddComponent<game::Enemy>([&](game::Enemy& e) {
              e.PathFol = follower;
              e.Rb = rb;
              e.BikeModelParent = model;
              e.LocalTrans = lane;
              e.BikeCollider = collider;
              e.ExplosionPs = explosion;
              e.LocalAudio = audio;
              e._ragdoll = ragdoll;
            });
          }};
}

struct ConvoyScene {
  engine::RoadPath* road = nullptr;
  game::PathFollower* player = nullptr;
  game::Car* car = nullptr;
  game::ObstacleSpawner* spawner = nullptr;
  game::EnemiesController* controller = nullptr;

  // `enemies` is the pool size; the player follower (the gunship's stand-in) rides at 20.
  ConvoyScene(TestWorld& world, int enemies, float playerSpeed = 20.0f) {
    engine::Scene& scene = world.scene();
    road = &MakeLoopRoad(scene, 2000.0f, 48);
    world.Spawn("Player", [&](engine::SceneObject& o) {
      player = &o.AddComponent<game::PathFollower>([&](game::PathFollower& f) {
        f.Path = road;
        f.IsPlayer = true;
        f.MovementSpeed = playerSpeed;
        f.DistanceTravelled = 100.0f;
      });
    });
    world.Spawn("Car", [&](engine::SceneObject& o) {
      o.AddComponent<game::PathFollower>([&](game::PathFollower& f) { f.Path = road; });
      engine::SceneObject& lane = scene.CreateObject("Lane", &o.transform());
      engine::SceneObject& model = scene.CreateObject("Model", &lane.transform());
      engine::SceneObject& body = scene.CreateObject("Body", &o.transform());
      body.AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) { b.Size = {2.0f, 1.5f, 4.0f}; });
      o.AddComponent<game::Steering>([&](game::Steering& s) { s.LocalTrans = lane; });
      car = &o.AddComponent<game::Car>([&](game::Car& c) {
        c.ModelParent = model;
        c.SpawnDistance = 15.0f;
      });
    });
    world.Spawn("ObstacleSpawner", [&](engine::SceneObject& o) { spawner = &o.AddComponent<game::ObstacleSpawner>(); });
    world.Spawn("EnemiesController", [&](engine::SceneObject& o) {
      controller = &o.AddComponent<game::EnemiesController>([&](game::EnemiesController& ec) {
        ec.EnemyTemplate = EnemyTemplate();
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
