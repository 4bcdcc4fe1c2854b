/*
 * Builds the stage or the ride into the world and, when asked, puts a built-in player in it. The
 * builder handed to LoadScene runs again on a reload: it counts the load, seeds the random source
 * from that count, then builds the scene and wires the player to it. Both builders share loads and
 * player, and Health reads the scene the kind names.
 */
#include "app/StageSession.h"

#include <algorithm>

#include "app/SavingNotice.h"
#include "enemies/EnemiesController.h"
#include "movement/Car.h"
#include "movement/PlayerController.h"
#include "movement/PlayerMovement.h"
#include "gunship/GunshipController.h"
#include "platform/services/Random.h"
#include "platform/ui/Button.h"
#include "track/ObstacleSpawner.h"
#include "track/PickUpsSpawner.h"

namespace app {

StageSession::StageSession(bool withAutoPlayer, bool fire, uint32_t seed, SceneKind sceneKind,
                           const PlayerProfile& profile)
    : kind(sceneKind) {
  if (kind == SceneKind::Ride) {
    LoadRide(withAutoPlayer, fire, seed, profile);
    return;
  }
  // The options are captured by value because the builder outlives the constructor's arguments. It
  // also holds `this`, so the session must stay at its address.
  world.LoadScene("Stage", [this, withAutoPlayer, fire, seed, profile](engine::Scene& scene) {
    ++loads;
    // With seed 5 the first load takes SeedForRun(5, 1) and a reload SeedForRun(5, 2). Seeding
    // before BuildStage makes any random draw during building repeatable too.
    engine::Random::InitState(engine::Random::SeedForRun(seed, loads));
    player = nullptr;
    stage = content::BuildStage(scene);
    scene.Build([&] { ShowSavingNotice(scene); });
    if (!withAutoPlayer) return;
    scene.Build([&] {
      player = &scene.CreateObject("AutoPlayer").AddComponent<AutoPlayer>([&](AutoPlayer& p) {
        p.Start = stage.StartButton;
        for (engine::Button* b : {stage.Flow.ContinueButton, stage.Flow.NextButton, stage.Flow.RetryButton}) {
          if (b) p.PanelButtons.push_back(b);
        }
        p.Gun = stage.Gun;
        p.Enemies = stage.Enemies;
        p.Obstacles = stage.Track.Obstacles;
        p.PickUps = stage.Track.PickUps;
        p.Fire = fire;
        p.Profile = profile;
      });
    });
  });
}

void StageSession::LoadRide(bool withAutoPlayer, bool steer, uint32_t seed, const PlayerProfile& profile) {
  world.LoadScene("Ride", [this, withAutoPlayer, steer, seed, profile](engine::Scene& scene) {
    ++loads;
    engine::Random::InitState(engine::Random::SeedForRun(seed, loads));
    player = nullptr;
    ride = content::BuildRide(scene);
    scene.Build([&] { ShowSavingNotice(scene); });
    if (!withAutoPlayer) return;
    scene.Build([&] {
      player = &scene.CreateObject("AutoPlayer").AddComponent<AutoPlayer>([&](AutoPlayer& p) {
        p.Start = ride.StartButton;
        for (engine::Button* b : {ride.Flow.ContinueButton, ride.Flow.NextButton, ride.Flow.RetryButton}) {
          if (b) p.PanelButtons.push_back(b);
        }
        p.Mover = ride.Mover;
        p.Obstacles = ride.Obstacles;
        // The ride sets no Gun, so Fire carries the steering choice instead.
        p.Fire = steer;
        p.Profile = profile;
      });
    });
  });
}

int StageSession::Health() const {
  // A ram can take the health below 0; the panel then shows 0 %, and so does the run's line.
  int health = 0;
  if (kind == SceneKind::Ride) {
    // The cast drops any fraction, so 0.6 reports 0.
    health = ride.Rider ? static_cast<int>(ride.Rider->CurHp()) : 0;
  } else {
    health = stage.Car ? stage.Car->CurHp() : 0;
  }
  return std::max(health, 0);
}

}  // namespace app
