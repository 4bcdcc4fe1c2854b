// The lane record: the next recorded gap ahead of a distance.
#include <gtest/gtest.h>

#include <vector>

#include "support/TestWorld.h"
#include "track/ObstacleSpawner.h"

namespace {

using engine::Vector2;
using game::ObstacleSpawner;

// The reference answer: walk from the oldest row.
const std::vector<Vector2>* WalkFirstRowAtOrAhead(const ObstacleSpawner& s, float distance) {
  // Reading the front lane is enough because the lanes of a row share one distance. Among rows at
  // the same distance the oldest is returned, and the search under test must settle ties the same
  // way.
  for (const auto& row : s.Rows()) {
    if (row.front().y >= distance) return &row;
  }
  return nullptr;
}

// The spawner gets no templates and no player, so the record holds just the rows a test adds by
// hand.
class LaneRecordTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  ObstacleSpawner* spawner = nullptr;
  void SetUp() override {
    world.Spawn("spawner", [&](engine::SceneObject& o) { spawner = &o.AddComponent<ObstacleSpawner>(); });
  }
};

TEST_F(LaneRecordTest, TheInstanceIsTheSceneSpawner) {
  EXPECT_EQ(ObstacleSpawner::Instance(), spawner);
  world.scene().Destroy(spawner->sceneObject());
  world.Step();
  EXPECT_EQ(ObstacleSpawner::Instance(), nullptr);
}

TEST_F(LaneRecordTest, AnswersALaneOfTheFirstRowAtOrAheadOrNothing) {
  // (0, 0) is the answer for "no row", both on an empty record and when the rows are all behind.
  EXPECT_EQ(spawner->GetNextPathX(0.0f), Vector2(0, 0));
  spawner->AddRow({{-2.0f, 50.0f}});
  spawner->AddRow({{1.0f, 80.0f}, {3.0f, 80.0f}});
  EXPECT_EQ(spawner->GetNextPathX(50.0f), Vector2(-2.0f, 50.0f)) << "a row exactly at the distance is chosen";
  EXPECT_EQ(spawner->GetNextPathX(10.0f), Vector2(-2.0f, 50.0f));
  EXPECT_EQ(spawner->GetNextPathX(81.0f), Vector2(0, 0)) << "every row lies behind";
  bool left = false, right = false;
  // 60 lies past the row at 50, so the two lanes at 80 are the candidates. With an even pick, 50
  // draws would miss one of them about once in 2^49 runs.
  for (int i = 0; i < 50; ++i) {
    const Vector2 lane = spawner->GetNextPathX(60.0f);
    EXPECT_EQ(lane.y, 80.0f);
    left |= lane.x == 1.0f;
    right |= lane.x == 3.0f;
  }
  EXPECT_TRUE(left && right) << "askers at the same distance may get different lanes";
  spawner->ClearRows();
  EXPECT_EQ(spawner->GetNextPathX(0.0f), Vector2(0, 0));
}

TEST_F(LaneRecordTest, TheSearchAgreesWithAWalkFromTheOldestRow) {
  for (int record = 0; record < 50; ++record) {
    spawner->ClearRows();
    float d = engine::Random::Range(-50.0f, 50.0f);
    // The upper bound is exclusive, so a record has 0 to 39 rows and the empty record gets tried
    // too.
    const int rows = engine::Random::Range(0, 40);
    for (int r = 0; r < rows; ++r) {
      // About one row in three keeps the distance of the row before it. Distances never go down,
      // which the search depends on.
      d += engine::Random::Range(0, 3) == 0 ? 0.0f : engine::Random::Range(0.5f, 30.0f);  // equal distances too
      // The row number serves as the lane's x, so two rows at the same distance can still be told
      // apart. A single lane per row keeps the random choice of lane out of the comparison.
      spawner->AddRow({{static_cast<float>(r), d}});
    }
    for (int q = 0; q < 40; ++q) {
      // The range reaches below the lowest possible first row (-50) and 20 past the last one, so
      // queries before and behind the whole record occur.
      const float at = engine::Random::Range(-80.0f, d + 20.0f);
      const auto* expected = WalkFirstRowAtOrAhead(*spawner, at);
      const Vector2 got = spawner->GetNextPathX(at);
      if (!expected) {
        EXPECT_EQ(got, Vector2(0, 0));
      } else {
        EXPECT_EQ(got, expected->front()) << "record " << record << " query " << at;
      }
    }
  }
}

}  // namespace
