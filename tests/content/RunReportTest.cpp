// The end and win panels report the run the built-in player just played, with the same figures
// as the run's line, and keep each best in stored settings with a mark when a run beats it. The
// start panel names where the next run is.
#include "content/RunReport.h"

#include <gtest/gtest.h>

#include <string>

#include "app/RunWatcher.h"
#include "app/StageSession.h"
#include "content/StartCaption.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/services/StoredSettings.h"
#include "support/TestWorld.h"

namespace {

struct PlayedRun {
  int kills = 0;
  int32_t coins = 0;
  int32_t health = 0;
  bool won = false;
  std::string killsShown, killsBest, coinsShown, coinsBest, healthShown, healthBest;
};

// Plays the session's current run to its end and reads the panel it reports on.
PlayedRun PlayOne(app::StageSession& session) {
  app::RunWatcher watcher;
  for (int frame = 0; frame < 60 * 90 && !watcher.over; ++frame) session.world.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(watcher.over);
  auto* report = session.world.ActiveScene().FindFirst<content::RunReport>();
  EXPECT_NE(report, nullptr);
  PlayedRun run;
  if (!report) return run;
  run.kills = watcher.kills;
  run.coins = watcher.coinsEarned;
  run.health = session.Health();
  run.won = watcher.won;
  const content::RunReport::Lines& lines = watcher.won ? report->Won : report->Lost;
  run.killsShown = lines.Kills->Text;
  run.killsBest = lines.KillsBest->Text;
  run.coinsShown = lines.Coins->Text;
  run.coinsBest = lines.CoinsBest->Text;
  run.healthShown = lines.Health->Text;
  run.healthBest = lines.HealthBest->Text;
  return run;
}

TEST(RunReportTest, ThePanelsReportEachRunAsItsLineDoesAndKeepTheBests) {
  testing_support::TestWorld testWorld;  // in-memory settings
  game::GameManager::ForgetDueLocationSwitch();
  app::StageSession session(true, true, 7);
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE("run " + std::to_string(n + 1));
    const int loadsBefore = session.loads;
    const int32_t storedKills = engine::StoredSettings::GetInt("BestKills", 0);
    const int32_t storedCoins = engine::StoredSettings::GetInt("BestCoinsEarned", 0);
    const int32_t storedHealth = engine::StoredSettings::GetInt("BestCarHealth", 0);
    const PlayedRun run = PlayOne(session);
    EXPECT_EQ(run.killsShown, std::to_string(run.kills));
    EXPECT_EQ(run.coinsShown, std::to_string(run.coins));
    EXPECT_EQ(run.healthShown, std::to_string(run.won ? run.health : 0) + "%");
    auto expectBest = [](const std::string& shown, int32_t figure, int32_t before, bool counts, const char* unit) {
      EXPECT_EQ(shown, counts && figure > before ? std::string("NEW BEST") : "BEST " + std::to_string(before) + unit);
    };
    expectBest(run.killsBest, run.kills, storedKills, true, "");
    expectBest(run.coinsBest, run.coins, storedCoins, true, "");
    expectBest(run.healthBest, run.health, storedHealth, run.won, "%");
    EXPECT_EQ(engine::StoredSettings::GetInt("BestKills", 0), std::max(storedKills, run.kills));
    EXPECT_EQ(engine::StoredSettings::GetInt("BestCoinsEarned", 0), std::max(storedCoins, run.coins));
    EXPECT_EQ(engine::StoredSettings::GetInt("BestCarHealth", 0),
              run.won ? std::max(storedHealth, run.health) : storedHealth);
    // The built-in player presses the panel's button, which reloads the stage for the next run.
    for (int frame = 0; frame < 60 * 5 && session.loads == loadsBefore; ++frame) session.world.RunFrame(1.0f / 60.0f);
    ASSERT_GT(session.loads, loadsBefore);
  }
  EXPECT_GT(engine::StoredSettings::GetInt("BestKills", 0), 0) << "the player shot something in three runs";
  game::GameManager::ForgetDueLocationSwitch();
}

// The start panel names the location and the level, and once the location's last stage is won,
// where the next stage will be.
TEST(RunReportTest, TheStartPanelNamesTheLocationTheLevelAndADueSwitch) {
  testing_support::TestWorld world;
  game::GameManager::ForgetDueLocationSwitch();
  engine::StoredSettings::SetInt("LocationIndex", 1);
  engine::StoredSettings::SetInt("Level", 7);
  content::Stage stage;
  world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
  world.Step(3);
  auto* caption = world.scene().FindFirst<content::StartCaption>();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->Where->Text, "DESERT - LEVEL 7");
  EXPECT_EQ(caption->NextStop->Text, "");

  // Won the third stage: the switch waits for the start press, and the panel says where it goes.
  engine::StoredSettings::SetInt("GameStage", 3);
  ASSERT_TRUE(stage.StartButton->Click());
  world.Step(2);
  game::GameEvents::GameStateChange(game::GameStateAction::Win);
  world.Step(2);
  ASSERT_TRUE(stage.Flow.Manager->IsNextLocation());
  world.world.ActiveScene().RequestReload();
  world.Step(3);
  caption = world.scene().FindFirst<content::StartCaption>();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->NextStop->Text, "NEXT STAGE: SNOW");
  game::GameManager::ForgetDueLocationSwitch();
}

}  // namespace
