#include "app/StageSession.h"

#include "track/ObstacleSpawner.h"
#include "track/PickUpsSpawner.h"

#include "enemies/EnemiesController.h"
#include "gunship/GunshipController.h"
#include "platform/ui/Button.h"

namespace app {

StageSession::StageSession(bool withAutoPlayer, bool fire) {
  world.LoadScene("Stage", [this, withAutoPlayer, fire](engine::Scene& scene) {
    stage = content::BuildStage(scene);
    if (!withAutoPlayer) return;
    scene.Build([&] {
      player = &scene.CreateObject("AutoPlayer").AddComponent<AutoPlayer>([&](AutoPlayer& p) {
        p.Start = stage.StartButton;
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
