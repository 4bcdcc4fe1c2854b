// Whole headless sessions into one data folder, played the way a person plays: start, play, the
// panel's button reloads the level. Each run's outcome is scripted (a win stands in for reaching
// the bunker, a loss is the car destroyed), so the test reads back what a person would find:
// the stored progress and both analytics files.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/DataFolder.h"
#include "app/HeadlessRunner.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/Wallet.h"
#include "movement/Car.h"
#include "platform/runtime/World.h"
#include "platform/services/FileSettingsStore.h"
#include "platform/services/MemorySettingsStore.h"
#include "platform/services/MobileAnalytics.h"
#include "platform/services/SocialSdk.h"
#include "platform/services/StoredSettings.h"
#include "platform/services/TempFolder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

struct RunOutcome {
  bool win;
  int coins;        // loot picked up before the end
  bool pressSound;  // the player switches the sound off during this run
};

// Ends its run a second after the start the way the script says.
class ScriptedEnd : public engine::Behaviour {
 public:
  RunOutcome outcome{};
  int framesLeft = 60;
  void Tick() override {
    if (--framesLeft != 0) return;
    if (outcome.coins) game::Wallet::AddCoins(outcome.coins);
    if (outcome.pressSound) game::GameManager::Instance()->AudioButton();
    if (outcome.win) {
      game::GameEvents::GameStateChange(game::GameStateAction::Win);
    } else if (game::Car* car = game::Car::Instance()) {
      car->TakeDamage(car->CurHp() + 1000);
    }
  }
};

// Puts a ScriptedEnd into each run's scene as the run starts.
struct Script {
  std::vector<RunOutcome> outcomes;
  size_t started = 0;
  void OnGameStateChange(game::GameStateAction state) {
    if (state != game::GameStateAction::GameStart || started >= outcomes.size()) return;
    engine::Scene& scene = engine::World::Current().ActiveScene();
    const RunOutcome outcome = outcomes[started++];
    scene.Build([&] {
      scene.CreateObject("ScriptedEnd").AddComponent<ScriptedEnd>([&](ScriptedEnd& s) { s.outcome = outcome; });
    });
  }
};

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() {
    game::GameManager::ForgetDueLocationSwitch();
    game::GameEvents::Instance().OnGameStateChange.Add(engine::Handler::Of<&Script::OnGameStateChange>(&script));
  }
  ~SessionTest() override {
    game::GameEvents::Instance().OnGameStateChange.Remove(engine::Handler::Of<&Script::OnGameStateChange>(&script));
    engine::StoredSettings::Use(nullptr);
    engine::SocialSdk::Use(nullptr);
    engine::MobileAnalytics::Use(nullptr);
    game::GameManager::ForgetDueLocationSwitch();
  }

  std::vector<RunResult> Play(const fs::path& dataDir, std::vector<RunOutcome> outcomes,
                              std::string* warnings = nullptr) {
    script.outcomes = std::move(outcomes);
    script.started = 0;
    std::ostringstream warned;
    UseDataFolder(PrepareDataFolder(dataDir), engine::FileSettingsStore::Mode::ReadWrite, warned);
    if (warnings) *warnings = warned.str();
    HeadlessOptions options;
    options.runs = static_cast<int>(script.outcomes.size());
    options.seed = 3;
    options.secondsPerRun = 20.0f;
    std::ostringstream lines;
    auto results = RunHeadless(options, lines);
    engine::StoredSettings::Use(nullptr);  // closes the game's store; the file stays
    return results;
  }

  // "LevelStart 1" per line of an analytics file.
  static std::vector<std::string> Events(const fs::path& file, const std::string& name) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      const auto json = nlohmann::json::parse(line);
      EXPECT_TRUE(json.contains("time"));
      if (json.at("event") == name)
        out.push_back(name + " " + std::to_string(json.at("params").at("level").get<int>()));
    }
    return out;
  }

  Script script;
  convoy_test::TempFolder temp;
};

TEST_F(SessionTest, WinsAndLossesCarryProgressLocationLevelCoinsAndSoundIntoTheDataFolder) {
  const auto results =
      Play(temp.Path(), {{true, 5, false}, {false, 0, true}, {true, 7, false}, {true, 3, false}, {false, 0, false}});
  ASSERT_EQ(results.size(), 5u);
  struct Played {
    bool won;
    int stage, location, level;
  };
  const Played expected[] = {{true, 1, 0, 1}, {false, 2, 0, 2}, {true, 2, 0, 2}, {true, 3, 0, 3}, {false, 1, 1, 4}};
  for (size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(RunLine(results[i]));
    EXPECT_TRUE(results[i].over);
    EXPECT_EQ(results[i].won, expected[i].won);
    EXPECT_EQ(results[i].stage, expected[i].stage);
    EXPECT_EQ(results[i].location, expected[i].location);
    EXPECT_EQ(results[i].level, expected[i].level);
    if (!expected[i].won) {
      // The scripted ram takes the car far below 0; the line says what the panel shows.
      EXPECT_EQ(results[i].carHealth, 0);
      EXPECT_NE(RunLine(results[i]).find(", car health 0,"), std::string::npos);
    }
  }
  EXPECT_EQ(results[0].coins, 5);

  // What a person finds in the folder afterwards.
  const engine::FileSettingsStore stored(temp.Path());
  EXPECT_EQ(stored.GetInt("GameStage", -1), 1);
  EXPECT_EQ(stored.GetInt("LocationIndex", -1), 1);
  EXPECT_EQ(stored.GetInt("Level", -1), 4);
  int earned = 0;  // the scripted payouts and whatever else the runs picked up
  for (const auto& r : results) earned += r.coins;
  EXPECT_GE(earned, 15);
  EXPECT_EQ(stored.GetInt("Coins", -1), earned);
  EXPECT_EQ(stored.GetInt("Audio", -1), 0);
  for (const char* file : {"social-events.jsonl", "mobile-events.jsonl"}) {
    SCOPED_TRACE(file);
    const fs::path path = temp.Path() / "analytics" / file;
    EXPECT_EQ(Events(path, "LevelStart"), (std::vector<std::string>{"LevelStart 1", "LevelStart 2", "LevelStart 2",
                                                                    "LevelStart 3", "LevelStart 4"}));
    EXPECT_EQ(Events(path, "LevelFinish"),
              (std::vector<std::string>{"LevelFinish 1", "LevelFinish 2", "LevelFinish 3"}));
    const auto fails = Events(path, "LevelFail");
    ASSERT_FALSE(fails.empty());
    EXPECT_EQ(fails.front(), "LevelFail 2");
    EXPECT_EQ(fails.back(), "LevelFail 4");
  }
}

TEST_F(SessionTest, AFolderThatCannotBeWrittenWarnsOnceAndTheGamePlaysOn) {
  const fs::path blocker = temp.Path() / "not-a-folder";
  std::ofstream(blocker) << "a file where the data folder should be\n";
  std::string warnings;
  const auto results = Play(blocker / "convoy", {{true, 2, true}, {false, 0, false}}, &warnings);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].won);
  // Progress still carries within the session; it is just not saved.
  EXPECT_EQ(results[1].stage, 2);
  EXPECT_EQ(results[1].level, 2);
  size_t lines = 0;
  for (char c : warnings) lines += c == '\n';
  EXPECT_EQ(lines, 1u) << warnings;
  EXPECT_NE(warnings.find("the data folder \"" + (blocker / "convoy").string() + "\" cannot be used ("),
            std::string::npos)
      << warnings;
  EXPECT_FALSE(fs::exists(blocker / "convoy"));
}

// The game's store writes a moment after a change; a level's end is written at once, with
// everything the end changed (the stage moved on by the win included).
TEST_F(SessionTest, EachLevelsEndIsWrittenAtOnceWithWhatTheEndChanged) {
  struct FlushedStore : engine::MemorySettingsStore {
    std::vector<std::string> flushed;
    void Flush() override {
      flushed.push_back("stage " + std::to_string(GetInt("GameStage", 1)) + ", coins " +
                        std::to_string(GetInt("Coins", 0)));
    }
  };
  auto store = std::make_shared<FlushedStore>();
  engine::StoredSettings::Use(store);
  script.outcomes = {{true, 5, false}, {false, 0, false}, {true, 7, false}};
  HeadlessOptions options;
  options.runs = 3;
  options.seed = 3;
  options.secondsPerRun = 20.0f;
  std::ostringstream lines;
  const auto results = RunHeadless(options, lines);
  ASSERT_EQ(results.size(), 3u);
  std::vector<std::string> expected;
  int coins = 0;
  for (size_t run = 0; run < results.size(); ++run) {
    coins += results[run].coins;
    const int stage = results[run].stage + (results[run].won ? 1 : 0);
    expected.push_back("stage " + std::to_string(stage) + ", coins " + std::to_string(coins));
  }
  EXPECT_EQ(store->flushed, expected) << lines.str();
}

}  // namespace
}  // namespace app
