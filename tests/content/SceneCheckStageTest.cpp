// The real stage of each location loads through the scene check with nothing missing, and what
// is taken out of it is reported from the components' field lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/StageScene.h"
#include "core/Location.h"
#include "movement/Car.h"
#include "platform/runtime/SceneCheck.h"
#include "platform/services/StoredSettings.h"
#include "support/TestWorld.h"

namespace {

// Builds the real stage through a scene load and reads back what the scene check reports.
// Locations 0, 1 and 2 must each give no report, and a stage with two references cleared must give
// exactly those two. The parameter is the location index; it reaches the stage through stored
// settings, so it has to be stored before LoadScene runs the build.
class SceneCheckStageTest : public ::testing::TestWithParam<int> {};

TEST_P(SceneCheckStageTest, TheStageOfTheLocationHasEveryReferenceItNeeds) {
  testing_support::TestWorld world;
  engine::StoredSettings::SetInt("LocationIndex", GetParam());
  content::Stage stage;
  world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
  ASSERT_NE(stage.Location, nullptr);
  // The fallback of -1 matches none of the tested indices, so a missing key cannot pass for
  // location 0.
  EXPECT_EQ(engine::StoredSettings::GetInt("LocationIndex", -1), GetParam()) << "the location asked for was played";
  std::string all;
  for (const engine::SceneCheckReport& r : world.scene().CheckReports()) all += "\n  " + r.Text();
  EXPECT_TRUE(world.scene().CheckReports().empty()) << "missing in location " << GetParam() << ":" << all;
}

INSTANTIATE_TEST_SUITE_P(EachLocation, SceneCheckStageTest, ::testing::Values(0, 1, 2));

TEST(SceneCheckStageTest, WhatIsTakenOutOfTheStageIsReportedByItsField) {
  testing_support::TestWorld world;
  content::Stage stage;
  std::string car, location;
  world.world.LoadScene("Stage", [&](engine::Scene& s) {
    stage = content::BuildStage(s);
    // Both references are cleared after BuildStage has filled them but still inside the load
    // callback, so the check sees the stage without them.
    stage.Car->HealthBar.Reset();
    stage.Location->_locations[1].EnemyTemplate = {};
    car = engine::SceneCheck::PathOf(stage.Car->sceneObject());
    location = engine::SceneCheck::PathOf(stage.Location->sceneObject());
  });
  std::vector<std::string> texts;
  for (const engine::SceneCheckReport& r : world.scene().CheckReports()) texts.push_back(r.Text());
  // Sorting both lists makes the order of the reports irrelevant, while comparing them whole still
  // fails on a third, unexpected report.
  std::sort(texts.begin(), texts.end());
  std::vector<std::string> expected{car + ": Car.HealthBar is not set",
                                    location + ": Location._locations[1].EnemyTemplate is not set"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(texts, expected);
}

}  // namespace
