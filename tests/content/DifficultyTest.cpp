// The difficulty by level: the table's own rows, values in between, past the table and below it.
#include "content/Difficulty.h"

#include "content/GameData.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/services/StoredSettings.h"
#include "support/TestWorld.h"

namespace {

using content::Difficulty;
using content::DifficultyAt;
using content::DifficultyRow;

const std::vector<DifficultyRow> kTable{
    {1, {4, 5, 2.0f, 10.0f, 100.0f, 30.0f, 3.0f, 5.0f, 1, 10, 6, 2}},
    {11, {8, 9, 1.0f, 20.0f, 200.0f, 40.0f, 2.0f, 4.0f, 3, 4, 2, 6}},
};

TEST(DifficultyTest, LevelsBetweenRowsAreInterpolatedAndLevelsOutsideTakeTheNearestEnd) {
  struct Case {
    int32_t level;
    float speed;
    int32_t bikers;
    int32_t kinds;
  };
  for (const Case& c : {Case{1, 10.0f, 4, 1}, Case{6, 15.0f, 6, 2}, Case{11, 20.0f, 8, 3}, Case{0, 10.0f, 4, 1},
                        Case{-7, 10.0f, 4, 1}, Case{12, 20.0f, 8, 3}, Case{5000, 20.0f, 8, 3}}) {
    const Difficulty d = DifficultyAt(c.level, kTable);
    EXPECT_FLOAT_EQ(d.BikerSpeed, c.speed) << "level " << c.level;
    EXPECT_EQ(d.StartBikersCount(), c.bikers) << "level " << c.level;
    EXPECT_EQ(d.RowKindsCount(), c.kinds) << "level " << c.level;
  }
  const Difficulty between = DifficultyAt(3, kTable);  // a fifth of the way
  EXPECT_FLOAT_EQ(between.RearSpawnInterval, 1.8f);
  EXPECT_FLOAT_EQ(between.RowIntervalMax, 4.8f);
  EXPECT_FLOAT_EQ(between.ChestEvery, 2.8f);
  EXPECT_EQ(between.ChestEveryCount(), 3);
}

TEST(DifficultyTest, TheGamesTableRisesToLevelThirtyAndKeepsGrowingAfter) {
  const auto& table = content::DifficultyTable();
  ASSERT_GE(table.size(), 2u);
  for (size_t i = 1; i < table.size(); ++i) EXPECT_GT(table[i].Level, table[i - 1].Level);
  const Difficulty first = DifficultyAt(1), thirty = DifficultyAt(30), sixty = DifficultyAt(60);
  EXPECT_LT(first.BikersAtOnce, thirty.BikersAtOnce);
  EXPECT_LT(first.BikerHealth, thirty.BikerHealth);
  EXPECT_GT(first.RearSpawnInterval, thirty.RearSpawnInterval);
  EXPECT_GT(first.Turrets, thirty.Turrets);
  // After thirty the growth is slower than before it.
  EXPECT_LT((sixty.BikerSpeed - thirty.BikerSpeed) / 30.0f, (thirty.BikerSpeed - first.BikerSpeed) / 29.0f);
  EXPECT_FLOAT_EQ(DifficultyAt(0).BikerSpeed, first.BikerSpeed);
  EXPECT_FLOAT_EQ(DifficultyAt(1000000).BikerSpeed, table.back().Values.BikerSpeed);
}

TEST(DifficultyTest, TheStageReadsTheStoredLevel) {
  testing_support::TestWorld world;  // an in-memory settings store
  EXPECT_EQ(content::StoredLevel(), 1) << "none stored";
  engine::StoredSettings::SetInt("Level", 42);
  EXPECT_EQ(content::StoredLevel(), 42);
}

// A table whose levels do not rise is refused with the field named, and the built-in table plays.
TEST(DifficultyTest, ADamagedTableIsNamedAndTheBuiltInOnePlays) {
  std::vector<std::string> warnings;
  const content::GameData data = content::LoadGameData(
      [](std::string_view name) {
        engine::DataFiles::File file = engine::DataFiles::Read(name);
        if (name == "difficulty.json") {
          const size_t at = file.Text.find("\"level\": 3,");
          if (at != std::string::npos) file.Text.replace(at, 11, "\"level\": 1,");
        }
        return file;
      },
      warnings);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("difficulty.json"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("levels[1].level"), std::string::npos) << warnings[0];
  EXPECT_TRUE(data.Difficulty.Levels == content::BuiltInDifficulty());
}

}  // namespace

namespace {

// A location's rows: the first of its list as many as the level lays, by their weights; a list
// naming no known row still lays one. Its helpers: a share of them, spread along the road.
TEST(DifficultyTest, ALocationLaysTheFirstOfItsRowsByWeightAndKeepsAShareOfTheHelpers) {
  const std::vector<std::string> names{"BarrierRow", "CrateRow", "ConeRow"};
  content::LocationStage desert;
  desert.Rows = {{"ConeRow", 3.0f}, {"CrateRow", 2.0f}, {"BarrierRow", 0.5f}};
  EXPECT_EQ(content::RowWeights(desert, names, 1), (std::vector<float>{0.0f, 0.0f, 3.0f}));
  EXPECT_EQ(content::RowWeights(desert, names, 2), (std::vector<float>{0.0f, 2.0f, 3.0f}));
  EXPECT_EQ(content::RowWeights(desert, names, 9), (std::vector<float>{0.5f, 2.0f, 3.0f}));
  content::LocationStage unknown;
  unknown.Rows = {{"SandRow", 1.0f}};
  EXPECT_EQ(content::RowWeights(unknown, names, 3), (std::vector<float>{1.0f, 0.0f, 0.0f}));

  for (float share : {0.0f, 0.35f, 0.5f, 1.0f}) {
    int kept = 0;
    for (size_t i = 0; i < 20; ++i) kept += content::Kept(i, share);
    EXPECT_EQ(kept, static_cast<int>(std::lround(20 * share))) << "share " << share;
  }
  EXPECT_TRUE(content::Kept(1, 0.5f) != content::Kept(2, 0.5f)) << "every other one";
}

}  // namespace
