// The analytics SDK services: the local JSON-lines file and the social SDK's start-up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A file that cannot be opened gives an empty vector, so callers check the size before indexing. A
// last line without its newline still counts as a line.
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
  // The quotes in the name and the negative value have to survive a round trip: the line is parsed
  // back below, so a name written unescaped would fail the parse.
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
  // A plain file stands where the folder would have to be, so the append fails whatever the user's
  // permissions, even for root. The temporary stream closes at the end of the statement, so the
  // file is there before the first append.
  std::ofstream(temp.Path() / "blocker") << "x";
  JsonLinesFile file(temp.Path() / "blocker" / "events.jsonl");
  LogCapture log;
  EXPECT_FALSE(file.Append("LevelStart", {{"level", 1}}));
  EXPECT_FALSE(file.Append("LevelFail", {{"level", 1}}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST(JsonLinesFileTest, ALinkInItsPlaceIsRefusedAndItsTargetUntouched) {
  convoy_test::TempFolder temp;
  convoy_test::WriteBytes(temp.Path() / "elsewhere", "someone else's file\n");
  std::filesystem::create_directories(temp.Path() / "analytics");
  std::filesystem::create_symlink(temp.Path() / "elsewhere", temp.Path() / "analytics" / "events.jsonl");
  JsonLinesFile file(temp.Path() / "analytics" / "events.jsonl");
  LogCapture log;
  EXPECT_FALSE(file.Append("LevelStart", {{"level", 1}}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(convoy_test::ReadBytes(temp.Path() / "elsewhere"), "someone else's file\n");
}

TEST(JsonLinesFileTest, ALineIsWrittenWholeOrNotAtAll) {
  convoy_test::TempFolder temp;
  const auto path = temp.Path() / "events.jsonl";
  JsonLinesFile file(path);
  ASSERT_TRUE(file.Append("LevelStart", {{"level", 1}}));
  const std::string before = convoy_test::ReadBytes(path);
  // A disk that fills up a few bytes into the next line, in a child whose file size is capped.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The cap is set in a forked child because a file size limit holds for the whole process and
  // would also stop the parent's later appends. With SIGXFSZ ignored, a write past the limit fails
  // with an error instead of killing the child. Leaving through _exit skips destructors, so the
  // parent's objects are not cleaned up twice.
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // Ten bytes more than the file holds now: the next line can start but not finish.
    const rlimit limit{static_cast<rlim_t>(before.size() + 10), static_cast<rlim_t>(before.size() + 10)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    LogCapture quiet;
    JsonLinesFile child(path);
    ::_exit(child.Append("LevelFinish", {{"level", 1}}) ? 3 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // The exit code means something only after a normal exit: 0 says the append returned false, 3
  // that it claimed success.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the append reported success on a full disk";
  EXPECT_EQ(convoy_test::ReadBytes(path), before) << "the part that fitted was left behind";
  // Later lines stay whole, even after a line a crash cut short.
  ASSERT_TRUE(file.Append("LevelFail", {{"level", 1}}));
  // The cut line has no newline, so the next append must start a line of its own or its event
  // would be lost with the fragment. The file then has four lines, the third damaged, and
  // events[2] comes from the fourth.
  std::ofstream(path, std::ios::app) << R"({"event":"LevelSt)";
  ASSERT_TRUE(file.Append("LevelStart", {{"level", 2}}));
  LogCapture log;
  int damaged = 0;
  const auto events = JsonLinesFile::ReadEvents(path, &damaged);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].at("params").at("level"), 2);
  EXPECT_EQ(damaged, 1);
  ASSERT_EQ(log.Count(LogLevel::Warning), 1u) << "the damaged line is reported";
  EXPECT_NE(log.Messages(LogLevel::Warning)[0].find("line(s) 3"), std::string::npos)
      << log.Messages(LogLevel::Warning)[0];
}

TEST(JsonLinesFileTest, AFullFileBecomesTheOlderOneAndAFreshOneStarts) {
  convoy_test::TempFolder temp;
  const auto path = temp.Path() / "events.jsonl";
  auto older = path;
  older += ".1";
  // Forty lines, each with a 10-character name and a 20-character time, exceed 1200 bytes, more
  // than two files of 400 can hold, so some events must go.
  constexpr uint64_t kCap = 400;
  JsonLinesFile file(path, kCap);
  for (int level = 1; level <= 40; ++level) ASSERT_TRUE(file.Append("LevelStart", {{"level", level}}));
  EXPECT_LE(std::filesystem::file_size(path), kCap);
  EXPECT_LE(std::filesystem::file_size(older), kCap);
  // One older file is kept; together they end with the latest events, in order, none damaged.
  auto events = JsonLinesFile::ReadEvents(older);
  for (auto& e : JsonLinesFile::ReadEvents(path)) events.push_back(std::move(e));
  ASSERT_GE(events.size(), 4u);
  EXPECT_LT(events.size(), 40u) << "older events were dropped";
  for (size_t i = 0; i < events.size(); ++i) {
    // The events kept must be an unbroken run ending at 40: if 8 remain, the first is 40 - 8 + 1 +
    // 0 = 33 and the last 40.
    EXPECT_EQ(events[i].at("params").at("level"), static_cast<int>(40 - events.size() + 1 + i));
  }
}

TEST(SocialSdkRecorderTest, InitialisesAfterItsFramesAndPassesHidesToTheGame) {
  SocialSdkRecorder sdk;
  sdk.InitFrames = 2;
  int inits = 0;
  std::vector<bool> shown;
  // This early update must not count towards the two frames: after Init, the first update still
  // leaves it uninitialised and the second runs the callback.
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
  // The repeated hide is passed on once, since only changes reach the game.
  sdk.AppShown(false);
  sdk.AppShown(false);
  sdk.AppShown(true);
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace engine
