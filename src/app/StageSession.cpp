#include "app/StageSession.h"

#include "enemies/EnemiesController.h"
#include "gunship/GunshipController.h"
#include "platform/services/Random.h"
#include "platform/ui/Button.h"

namespace app {

StageSession::StageSession(bool withAutoPlayer, bool fire, uint32_t seed) {
  world.LoadScene("Stage", [this, withAutoPlayer, fire, seed](engine::Scene& scene) {
    ++loads;
    engine::Random::InitState(seed + static_cast<uint32_t>(loads) - 1);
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
        p.Fire = fire;
      });
    });
  });
}

}  // namespace app
