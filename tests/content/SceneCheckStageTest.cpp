// The real stage of each location loads through the scene check with nothing missing.
#include <gtest/gtest.h>

#include <string>

#include "content/StageScene.h"
#include "core/Location.h"
#include "platform/services/StoredSettings.h"
#include "support/TestWorld.h"

namespace {

class SceneCheckStageTest : public ::testing::TestWithParam<int> {};

TEST_P(SceneCheckStageTest, TheStageOfTheLocationHasEveryReferenceItNeeds) {
  testing_support::TestWorld world;
  engine::StoredSettings::SetInt("LocationIndex", GetParam());
  content::Stage stage;
  world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
  ASSERT_NE(stage.Location, nullptr);
  EXPECT_EQ(engine::StoredSettings::GetInt("LocationIndex", -1), GetParam()) << "the location asked for was played";
  std::string all;
  for (const engine::SceneCheckReport& r : world.scene().CheckReports()) all += "\n  " + r.Text();
  EXPECT_TRUE(world.scene().CheckReports().empty()) << "missing in location " << GetParam() << ":" << all;
}

INSTANTIATE_TEST_SUITE_P(EachLocation, SceneCheckStageTest, ::testing::Values(0, 1, 2));

}  // namespace
