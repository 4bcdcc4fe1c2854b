#include "app/StageSession.h"

#include "enemies/EnemiesController.h"
#include "gunship/GunshipController.h"
#include "platform/services/Random.h"
#include "platform/ui/Button.h"
#include "track/ObstacleSpawner.h"
#include "track/PickUpsSpawner.h"

namespace app {

StageSession::StageSession(bool withAutoPlayer, bool fire, uint32_t seed) {
  world.LoadScene("Stage", [this, withAutoPlayer, fire, seed](engine::Scene& scene) {
    ++loads;
    engine::Random::InitState(engine::Random::SeedForRun(seed, loads));
    player = nullptr;
    stage = content::BuildStage(scene);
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
      });
    });
  });
}

}  // namespace app
