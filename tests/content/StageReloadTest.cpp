// A hundred reloads of the real stage leave no handler of a destroyed object behind in any
// class-wide list, and the lists do not grow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/StageScene.h"
#include "core/Environment.h"
#include "core/GameEvents.h"
#include "core/Wallet.h"
#include "enemies/Enemy.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"
#include "track/Obstacle.h"

namespace {

struct ListCounts {
  std::vector<size_t> count, dead;
};

ListCounts Lists() {
  ListCounts c;
  auto add = [&](const auto& list) {
    c.count.push_back(list.Count());
    c.dead.push_back(list.CountDead());
  };
  add(game::Enemy::OnDie);
  add(game::Obstacle::OnExploded);
  add(game::Wallet::OnCoinsCountChanged);
  add(game::GameEvents::Instance().OnGameStateChange);
  add(game::GameEvents::Instance().OnControlAction);
  return c;
}

TEST(StageReloadTest, AHundredReloadsLeaveNoHandlerOfADestroyedObject) {
  testing_support::TestWorld world;
  content::Stage stage;
  world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
  const ListCounts first = Lists();
  const std::vector<size_t> none(first.dead.size(), 0);
  EXPECT_EQ(first.dead, none);
  for (int reload = 1; reload <= 100; ++reload) {
    SCOPED_TRACE("reload " + std::to_string(reload));
    // Every other run is started, so listeners made during play are in the lists too.
    if (reload % 2 == 0 && stage.StartButton) stage.StartButton->Click();
    world.Step(6);
    world.world.ActiveScene().RequestReload();
    world.Step();
    const ListCounts now = Lists();
    ASSERT_EQ(now.dead, none);
    ASSERT_EQ(now.count, first.count) << "the lists hold only the fresh scene's handlers";
  }
}

// Every run reloads the stage; the location's looks still take turns, one a run start.
TEST(StageReloadTest, FourRunsOfOneLocationShowItsLooksZeroOneTwoZero) {
  testing_support::TestWorld world;
  content::Stage stage;
  world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
  std::vector<int> looks;
  for (int run = 0; run < 4; ++run) {
    world.Step(3);
    ASSERT_TRUE(stage.StartButton->Click());
    world.Step(2);
    game::Environment* env = world.scene().FindFirst<game::Environment>();
    ASSERT_NE(env, nullptr);
    int shown = -1;
    for (size_t i = 0; i < env->_presets.size(); ++i) {
      if (env->_presets[i].FogColor == engine::RenderSettings::FogColor && env->_presets[i].RoadTexture &&
          env->_roadMaterial->MainTexture == env->_presets[i].RoadTexture)
        shown = static_cast<int>(i);
    }
    looks.push_back(shown);
    world.world.ActiveScene().RequestReload();
    world.Step();
  }
  EXPECT_EQ(looks, (std::vector<int>{0, 1, 2, 0}));
}

}  // namespace
