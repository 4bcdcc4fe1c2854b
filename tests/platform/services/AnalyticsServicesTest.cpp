// The analytics SDK services: the local JSON-lines file and the social SDK's start-up.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/JsonLinesFile.h"
#include "platform/base/Log.h"
#include "platform/services/SocialSdkRecorder.h"
#include "platform/services/TempFolder.h"

namespace engine {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(JsonLinesFileTest, AppendsOneEventObjectALineMakingTheFolder) {
  convoy_test::TempFolder temp;
  JsonLinesFile file(temp.Path() / "analytics" / "events.jsonl");
  EXPECT_TRUE(file.Append("LevelStart", {{"level", 1}}));
  EXPECT_TRUE(file.Append("Level \"odd\" name", {{"level", 12}, {"tries", -3}}));
  const auto lines = Lines(file.Path());
  ASSERT_EQ(lines.size(), 2u);
  const auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first.at("event"), "LevelStart");
  EXPECT_EQ(first.at("params"), (nlohmann::json{{"level", 1}}));
  const std::string time = first.at("time");
  EXPECT_EQ(time.size(), 20u) << time;  // 2026-12-23T18:54:38Z
  EXPECT_EQ(time.back(), 'Z');
  const auto second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(second.at("event"), "Level \"odd\" name");
  EXPECT_EQ(second.at("params").at("tries"), -3);
}

TEST(JsonLinesFileTest, AFileThatCannotBeWrittenWarnsOnceAndKeepsTrying) {
  convoy_test::TempFolder temp;
  std::ofstream(temp.Path() / "blocker") << "x";
  JsonLinesFile file(temp.Path() / "blocker" / "events.jsonl");
  LogCapture log;
  EXPECT_FALSE(file.Append("LevelStart", {{"level", 1}}));
  EXPECT_FALSE(file.Append("LevelFail", {{"level", 1}}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST(SocialSdkRecorderTest, InitialisesAfterItsFramesAndPassesHidesToTheGame) {
  SocialSdkRecorder sdk;
  sdk.InitFrames = 2;
  int inits = 0;
  std::vector<bool> shown;
  sdk.Update();  // nothing pending yet
  sdk.Init([&] { ++inits; }, [&](bool s) { shown.push_back(s); });
  sdk.Update();
  EXPECT_FALSE(sdk.IsInitialized());
  EXPECT_EQ(inits, 0);
  sdk.Update();
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_EQ(inits, 1);
  sdk.Update();
  EXPECT_EQ(inits, 1);
  sdk.AppShown(false);
  sdk.AppShown(false);
  sdk.AppShown(true);
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace engine
