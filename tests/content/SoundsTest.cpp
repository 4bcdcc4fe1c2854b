// The stage's synthesized sounds: one for every name the game asks for, and music that follows
// the run.
#include "content/Sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/StageScene.h"
#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "core/LocalAudio.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"

namespace {

// Checks the synthesized clips on their own and then in a built stage: the stage's sound tables
// must hold the very clips that Sounds returns, the background music must change with the game
// state, and playing to a recorder must not make samples. The clips come from Sounds::Get() and
// outlive a single test, so samples read by one test are still made when a later one runs.
TEST(SoundsTest, EveryNameTheGameAsksForHasAnAudibleClipOfThatName) {
  const content::Sounds& sounds = content::Sounds::Get();
  engine::LogCapture log;
  for (const char* name : {"shot", "enemyHit", "explosion", "health", "ammo", "click", "death", "token", "score",
                           "skinSwitch", "coin", "menuMusic", "runMusic"}) {
    const auto clip = sounds.ByName(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->Name(), name);
    // Its length is known before its samples are made, and is theirs.
    const size_t frames = clip->FrameCount();
    float peak = 0.0f;
    bool finite = true;
    for (float s : clip->Samples()) {
      // Tracked apart from the peak because std::max(peak, NaN) keeps the old peak, so a NaN
      // sample would pass both range checks below.
      finite = finite && std::isfinite(s);
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_TRUE(finite) << name;
    EXPECT_GT(peak, 0.1f) << name << " is heard";
    EXPECT_LE(peak, 1.0f) << name << " does not clip";
    EXPECT_EQ(clip->Samples().size(), frames) << name;
  }
  // Counted before the next lookup, so anything logged for the unknown name does not matter here.
  // That lookup also shows that names are case-sensitive.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(sounds.ByName("Shot"), nullptr);
  for (const auto& music : {sounds.MenuMusic, sounds.RunMusic}) {
    EXPECT_GT(music->Length(), 5.0f) << music->Name();
    EXPECT_LT(music->Length(), 20.0f) << music->Name();
  }
}

TEST(SoundsTest, EverySoundTableOfTheStageHoldsTheGamesNames) {
  testing_support::TestWorld world;
  world.world.LoadScene("Stage", [](engine::Scene& s) { content::BuildStage(s); });
  std::vector<game::LocalAudio*> tables;
  world.scene().FindAll(tables, true);
  // With no tables the loops below would check nothing and the test would still pass.
  ASSERT_FALSE(tables.empty());
  for (const game::LocalAudio* table : tables) {
    for (const game::AudioClipInfo& entry : table->Clips) {
      for (const auto& clip : entry.Clips) {
        ASSERT_NE(clip, nullptr) << entry.Name;
        // Compares the pointers, so a separate clip that merely has the same name fails.
        EXPECT_EQ(content::Sounds::Get().ByName(entry.Name), clip) << entry.Name << " is the game's own clip";
      }
    }
  }
}

TEST(SoundsTest, TheMenuTunePlaysUnderThePanelsAndTheRunTuneDuringTheRun) {
  testing_support::TestWorld world;
  content::Stage stage;
  world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
  // Walks all recorded plays and keeps the last one from the music source, so each call gives the
  // latest tune, or an empty string if none has played. A tune started without looping lacks the
  // suffix and fails the comparison.
  auto music = [&] {
    std::string last;
    for (const auto& p : world.audio->Plays()) {
      if (p.source == "BackgroundMusic") last = std::string(p.clip) + (p.loop ? " looping" : "");
    }
    return last;
  };
  world.Step(2);
  EXPECT_EQ(music(), "menuMusic looping");
  ASSERT_TRUE(stage.StartButton->Click());
  world.Step();
  EXPECT_EQ(music(), "runMusic looping");
  game::GameEvents::GameStateChange(game::GameStateAction::GameOver);
  world.Step();
  EXPECT_EQ(music(), "menuMusic looping");
}

TEST(SoundsTest, AStagePlayedWithoutADeviceMakesNoSamples) {
  // Only what no test before this one (in the same process) has read can show it.
  const auto table = content::Sounds::Get().Table();
  // Filled in table order, so madeBefore[i] belongs to table[i] in the loop at the end.
  std::vector<bool> madeBefore;
  for (const auto& [name, clip] : table) madeBefore.push_back(clip->SamplesMade());
  testing_support::TestWorld world;
  content::Stage stage;
  world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
  world.Step(2);
  ASSERT_TRUE(stage.StartButton->Click());
  world.Step(120);
  // Guards the check below: a stage that played nothing would leave the samples unmade for the
  // wrong reason.
  ASSERT_FALSE(world.audio->Plays().empty()) << "the stage played its sounds to the recorder";
  for (size_t i = 0; i < table.size(); ++i) {
    if (!madeBefore[i]) {
      EXPECT_FALSE(table[i].second->SamplesMade()) << table[i].first;
    }
  }
}

}  // namespace
