// The whole convoy command, run in-process: exit status, messages and the files it writes.
#include "app/ConvoyApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/SavingNotice.h"
#include "app/StageSession.h"
#include "platform/audio/Audio.h"
#include "platform/services/DataFolderLock.h"
#include "platform/services/StoredSettings.h"
#include "platform/services/Haptics.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/services/TempFolder.h"
#include "support/TestWorld.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// What one run of the command leaves for a test to check. In these tests status 0 means done, 1
// means the work failed or an input or output file was refused, and 2 means the command line
// itself was refused.
struct AppOutcome {
  int status = 0;
  std::string out, err;
};

// Calls the command in the test's own process with its streams captured. Runs within one test
// share a data folder, so saved progress carries over from one to the next; a test that needs a
// fresh start removes the folder first.
class ConvoyAppTest : public testing::Test {
 protected:
  AppOutcome Run(std::vector<std::string> args) {
    // Keeps the saved data inside the temporary folder instead of the default place. The list is
    // taken by value, so the caller's arguments stay as they were.
    args.push_back("--data-dir=" + (folder_.Path() / "data").string());
    std::ostringstream out, err;
    AppOutcome o;
    o.status = RunConvoy(args, out, err);
    o.out = out.str();
    o.err = err.str();
    return o;
  }

  testing_support::TestWorld world_;  // recorders that keep what they hear, like a test's
  convoy_test::TempFolder folder_;
};

TEST_F(ConvoyAppTest, HeadlessRunsWriteTheirReportAsJsonAndKeepNoSoundsOrTaps) {
  const fs::path report = folder_.Path() / "report.json";
  const AppOutcome o =
      Run({"--headless", "--runs", "2", "--frames", "120", "--seed", "9", "--report", report.string()});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_NE(o.out.find("run 2:"), std::string::npos) << o.out;
  const auto json = nlohmann::json::parse(convoy_test::ReadBytes(report));
  EXPECT_EQ(json["seed"], 9);
  ASSERT_EQ(json["runs"].size(), 2u);
  // Runs are numbered from 1 but the array is indexed from 0, so the second entry says 2.
  EXPECT_EQ(json["runs"][1]["run"], 2);
  const double seconds = json["runs"][0]["seconds"].get<double>();
  EXPECT_GT(seconds, 0.0);
  EXPECT_LE(seconds, 2.0) << "at most the two seconds of the frame limit";

  // An app run never reads the headless recorders, so the ones it installs keep nothing.
  EXPECT_TRUE(world_.audio->Plays().empty()) << "the test's recorder was replaced before the runs";
  // The command leaves its own recorders installed when it returns, which is why they can still be
  // examined here.
  ASSERT_NE(engine::Audio::Recorder(), nullptr);
  EXPECT_TRUE(engine::Audio::Recorder()->Plays().empty());
  ASSERT_NE(engine::Haptics::Recorder(), nullptr);
  EXPECT_TRUE(engine::Haptics::Recorder()->Impacts().empty());
}

// The limit of 900 frames is 15 s at 60 frames a second, just enough for the ride to end by itself
// at 14.5 s. For a ride of that length the distance check below asks for at least 16 * 14.5 - 1 =
// 231.
TEST_F(ConvoyAppTest, TheRideSceneIsPlayedHeadlessWhenAskedFor) {
  const fs::path report = folder_.Path() / "ride.json";
  const AppOutcome o =
      Run({"--headless", "--scene", "ride", "--runs", "2", "--frames", "900", "--report", report.string()});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(
      o.out.find(
          "run 2: stage 1, location 0, level 1, competent: survived after 14.5 s, 0 kills, 0 coins, rider health 100"),
      std::string::npos)
      << o.out;
  const auto json = nlohmann::json::parse(convoy_test::ReadBytes(report));
  ASSERT_EQ(json["runs"].size(), 2u);
  EXPECT_EQ(json["runs"][0]["riderHealth"], 100);
  // The ride reports the rider's health in place of the car's, so the absent key matters as much
  // as the present one.
  EXPECT_FALSE(json["runs"][0].contains("carHealth"));
  // The road ridden, at least the start's speed for the seconds ridden.
  EXPECT_GE(json["runs"][0]["distance"].get<double>(), 16.0 * json["runs"][0]["seconds"].get<double>() - 1.0);
  EXPECT_NE(o.out.find(" m\n"), std::string::npos) << "the line says the distance: " << o.out;
}

TEST_F(ConvoyAppTest, OutputThatCannotBeWrittenFailsWithAMessage) {
  // A report path that cannot be opened is refused before a single run is played.
  const AppOutcome missing =
      Run({"--headless", "--runs", "50", "--report", (folder_.Path() / "no/such/r.json").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no runs played"), std::string::npos) << missing.err;
  EXPECT_EQ(missing.out.find("run 1:"), std::string::npos) << missing.out;

  // A full device fails only on the write itself: still a message and a failure status.
  const AppOutcome full = Run({"--headless", "--frames", "30", "--report", "/dev/full"});
  // This needs a system with /dev/full, such as Linux: the path opens normally and writes then
  // fail for lack of space, so a check made at opening cannot catch it.
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("could not write the report"), std::string::npos) << full.err;

  const AppOutcome shot = Run({"--screenshot", (folder_.Path() / "no/such/x.png").string()});
  EXPECT_EQ(shot.status, 1);
  EXPECT_NE(shot.err.find("no screenshot taken"), std::string::npos) << shot.err;

  // Standard output that takes nothing.
  std::ostream closed(nullptr);
  std::ostringstream err;
  // Called directly because Run supplies working string streams. A stream without a buffer starts
  // out in a bad state and drops its text without throwing, so the command has to look at the
  // stream's state to notice.
  EXPECT_EQ(RunConvoy({"--help"}, closed, err), 1);
  EXPECT_NE(err.str().find("could not write the output"), std::string::npos);
}

// Writing a report over a recording would destroy the recording, so two spellings of one file must
// be recognised. The cases use a path with an extra dot folder and a symbolic link, both when
// recording and when replaying.
TEST_F(ConvoyAppTest, OutputsAreComparedAsFilesNotAsNames) {
  const fs::path recording = folder_.Path() / "x.json";
  // The recording has to exist beforehand: the link needs a target and the replay case needs
  // something valid to play.
  ASSERT_EQ(Run({"--headless", "--frames", "60", "--record", recording.string()}).status, 0);
  const std::string recorded = convoy_test::ReadBytes(recording);
  const fs::path dotted = folder_.Path() / "." / "x.json";
  fs::create_symlink(recording, folder_.Path() / "link.json");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  for (const Case& c :
       {Case{{"--headless", "--record", recording.string(), "--report", dotted.string()},
             "--record and --report name the same file"},
        Case{{"--headless", "--record", (folder_.Path() / "link.json").string(), "--report", recording.string()},
             "--record and --report name the same file"},
        Case{{"--replay", recording.string(), "--report", dotted.string()},
             "--report names the recording being replayed"}}) {
    SCOPED_TRACE(c.message);
    // Restores the recording before each case, so that one case overwriting it does not make the
    // following ones fail too.
    convoy_test::WriteBytes(recording, recorded);
    const AppOutcome o = Run(c.args);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(o.out.find("run 1:"), std::string::npos) << "refused before playing";
    // Opening the file for writing would already empty it, so equal bytes show that the refusal
    // comes before the outputs are opened.
    EXPECT_EQ(convoy_test::ReadBytes(recording), recorded);
  }
}

TEST_F(ConvoyAppTest, VersionPrintsTheGamesVersionAndPlaysNothing) {
  const AppOutcome o = Run({"--version"});
  EXPECT_EQ(o.status, 0);
  // The whole output is compared, so an extra line would fail. The version comes from the same
  // macro, so a new version needs no change here.
  EXPECT_EQ(o.out, std::string("convoy ") + CONVOY_VERSION + "\n");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(Run({"--version=2"}).status, 2) << "it takes no value";
}

TEST_F(ConvoyAppTest, RefusedCommandLinesExitWithTwoAndPlayNothing) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--headless", "--frames", "2147483584"},
                                               std::vector<std::string>{"--headless", "--screenshot", "x.png"},
                                               std::vector<std::string>{"--headless", "--report", "--runs", "2"}}) {
    const AppOutcome o = Run(args);
    EXPECT_EQ(o.status, 2) << args[1];
    // The usage text belongs on the error stream, leaving standard output empty for whoever reads
    // results from it.
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("usage:"), std::string::npos);
  }
  // Had the third list's --report swallowed the next word, a report named --runs would have
  // appeared in the working directory.
  EXPECT_FALSE(fs::exists("--runs")) << "an option is never taken for a file name";
}

// Plays and records a session, moves the saved progress on with a different one, then replays the
// first. Any dependence of the replay on the current data folder would show up as a different
// report, and any saving by it as changed files.
TEST_F(ConvoyAppTest, ARecordedSessionReplaysToAByteIdenticalReport) {
  const fs::path recording = folder_.Path() / "session.json";
  const fs::path played = folder_.Path() / "played.json", replayed = folder_.Path() / "replayed.json";
  const AppOutcome first = Run({"--headless", "--runs", "2", "--frames", "900", "--seed", "31", "--record",
                                recording.string(), "--report", played.string()});
  ASSERT_EQ(first.status, 0) << first.err;
  // The folder moves on after the recording (more levels, more coins): the replay plays from the
  // settings the recording started from, and leaves the folder as it finds it.
  ASSERT_EQ(Run({"--headless", "--runs", "3", "--frames", "900", "--seed", "5"}).status, 0);
  const fs::path data = folder_.Path() / "data";
  // Both snapshots are taken after the second session and before the replay, so a later difference
  // can only come from the replay.
  const std::string settings = convoy_test::ReadBytes(data / "settings.txt");
  const std::string events = convoy_test::ReadBytes(data / "analytics" / "mobile-events.jsonl");
  // Empty settings would make the comparison after the replay prove nothing.
  ASSERT_NE(settings, "");
  const AppOutcome again = Run({"--replay", recording.string(), "--report", replayed.string()});
  ASSERT_EQ(again.status, 0) << again.err;
  // The printed lines must match as well as the report, so neither may mention whether the run was
  // played or replayed.
  EXPECT_EQ(again.out, first.out);
  EXPECT_EQ(convoy_test::ReadBytes(data / "settings.txt"), settings) << "the replay saved progress";
  EXPECT_EQ(convoy_test::ReadBytes(data / "analytics" / "mobile-events.jsonl"), events);
  // It does not even need a data folder.
  fs::remove_all(data);
  // With the folder gone, the replay has to take its starting settings from the recording alone,
  // and it must not create the folder again.
  ASSERT_EQ(Run({"--replay", recording.string()}).status, 0);
  EXPECT_FALSE(fs::exists(data));
  const std::string report = convoy_test::ReadBytes(played);
  int kills = 0;
  const auto json = nlohmann::json::parse(report);
  for (const auto& run : json["runs"]) kills += run["kills"].get<int>();
  EXPECT_GT(kills, 0) << "the replay has shooting to reproduce, not an idle stage";
  // Comparing bytes also fixes key order and number formatting. A field that varies between runs,
  // such as the time of day or a file path, would break this.
  EXPECT_EQ(convoy_test::ReadBytes(replayed), report);

  // A damaged recording is refused with a message before anything is played.
  std::string text = convoy_test::ReadBytes(recording);
  // Three kinds of damage: a recording cut off halfway, valid JSON without the rest of a
  // recording, and bytes that are not JSON at all.
  for (const std::string& damaged :
       {text.substr(0, text.size() / 2), std::string("{\"seed\": 1}"), std::string("\x89PNG")}) {
    convoy_test::WriteBytes(recording, damaged);
    const AppOutcome o = Run({"--replay", recording.string()});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("is not a recording this game can play"), std::string::npos) << o.err;
    EXPECT_EQ(o.out.find("run 1:"), std::string::npos);
  }
}

TEST_F(ConvoyAppTest, ARecordingNamesItsBuildAndAnotherBuildsIsRefusedInOneLine) {
  const fs::path recording = folder_.Path() / "session.json";
  ASSERT_EQ(Run({"--headless", "--frames", "120", "--seed", "5", "--record", recording.string()}).status, 0);
  const std::string text = convoy_test::ReadBytes(recording);
  // A recording begins with one line of JSON, its head, which is edited here apart from everything
  // that follows.
  const size_t headEnd = text.find('\n');
  ASSERT_NE(headEnd, std::string::npos);
  auto head = nlohmann::json::parse(text.substr(0, headEnd));
  EXPECT_EQ(head["build"], "native");
  // The kept tail starts at the newline itself, so the new head stays on a line of its own.
  // Calling dump without an indent writes no line breaks inside it.
  auto withHead = [&](const nlohmann::json& h) { convoy_test::WriteBytes(recording, h.dump() + text.substr(headEnd)); };

  // The browser build's float results differ from this one's: its runs would play out otherwise.
  head["build"] = "web";
  withHead(head);
  AppOutcome o = Run({"--replay", recording.string()});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("was recorded by the web build"), std::string::npos) << o.err;
  // A refused recording is not a mistake in the command line, so the usage text must not follow
  // the message.
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << "one line: " << o.err;
  EXPECT_EQ(o.out.find("run 1:"), std::string::npos) << "nothing is played";

  // Recordings made before builds were named came from the native build.
  head.erase("build");
  withHead(head);
  o = Run({"--replay", recording.string()});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("run 1:"), std::string::npos);

  // A build name that is not known counts as a damaged recording, with a different message from
  // that for the known web build.
  head["build"] = "console";
  withHead(head);
  o = Run({"--replay", recording.string()});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("is not a recording this game can play"), std::string::npos) << o.err;
}

// Saving can be impossible for two reasons, and both must end alike: the game plays, standard
// error gets one line, the game has a notice to show, and nothing in the data folder changes.
TEST_F(ConvoyAppTest, ACopyThatCannotTakeTheLockPlaysWithoutSavingAndSaysSoInTheGame) {
  const fs::path data = folder_.Path() / "data";
  struct Case {
    const char* name;
    const char* message;  // on stderr
    const char* notice;   // in the game
  };
  for (const Case& c : {Case{"held by another copy", "another copy of the game is using the data folder",
                             "Playing without saving: another copy is open"},
                        Case{"a folder in the lock's place", "cannot be locked",
                             "Playing without saving: the data folder cannot be locked"}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data);
    convoy_test::WriteBytes(data / "settings.txt", "Coins=7\n");
    // Held until the end of the pass, through the run and the checks after it. It is optional
    // because only the first case takes the lock.
    std::optional<engine::DataFolderLock> firstCopy;
    // The first letter of the name selects the setup, so renaming a case can change what it tests:
    // "held by another copy" takes the lock, and a name with another first letter puts a folder in
    // its place.
    if (c.name[0] == 'h') {
      firstCopy.emplace(data);
      ASSERT_EQ(firstCopy->GetState(), engine::DataFolderLock::State::Owned);
    } else {
      // A directory under the lock's name stands where the lock file would have to be, so locking
      // fails without another copy being involved.
      fs::create_directories(data / "convoy.lock");
    }
    const AppOutcome o = Run({"--headless", "--frames", "30"});
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << "one line";
    EXPECT_EQ(SavingNotice(), c.notice);
    EXPECT_EQ(engine::StoredSettings::GetInt("Coins", 0), 7) << "it still reads the settings";
    // The settings stay connected to the data folder after the run returns. Writing a changed
    // value here shows that saving is still off, even for a key that the short run may never have
    // touched.
    engine::StoredSettings::SetInt("Coins", 8);
    EXPECT_EQ(convoy_test::ReadBytes(data / "settings.txt"), "Coins=7\n");
    EXPECT_FALSE(fs::exists(data / "analytics")) << "no analytics either";
  }
  // A copy that owns the folder again saves and shows no notice.
  fs::remove_all(data);
  ASSERT_EQ(Run({"--headless", "--frames", "30"}).status, 0);
  // The notice outlives a run, so this also shows that a run which can save clears the text left
  // by the last case above.
  EXPECT_EQ(SavingNotice(), "");
}

// Checks the notice in both scenes: first that it and the nearby controls keep clear of one
// another at two screen sizes, then that it is there again after a reload.
TEST_F(ConvoyAppTest, TheNoticeStandsOverTheStageOnEveryLoad) {
  SetSavingNotice("Playing without saving: another copy is open");
  for (SceneKind kind : {SceneKind::Stage, SceneKind::Ride}) {
    StageSession session(false, true, 1, kind);
    // One frame is run before the scene's objects are looked up and measured.
    session.world.RunFrame(1.0f / 60.0f);
    // The notice covers neither the rounds at the bottom left nor the start panel's corner
    // buttons, and those cover no rounds.
    std::vector<std::pair<std::string, engine::SceneObject*>> parts{
        {"the notice", session.world.ActiveScene().Find("SavingNotice/Text")}};
    if (kind == SceneKind::Stage) {
      parts.emplace_back("the rounds", session.world.ActiveScene().Find("Canvas/Hud/AmmoRow"));
      parts.emplace_back("SOUND", &session.stage.Flow.SoundButton->sceneObject());
      parts.emplace_back("SETTINGS", &session.stage.Flow.SettingsButton->sceneObject());
    } else {
      parts.emplace_back("the rounds", session.world.ActiveScene().Find("AmmoHud/Panel"));
    }
    // The screen size is shared by the whole process, so it is remembered here and put back after
    // the measurements.
    const std::pair<int, int> screen{engine::Screen::Width(), engine::Screen::Height()};
    // Both sizes have the same shape, 540 / 960 = 225 / 400 = 0.5625, so the second tests the
    // layout at a smaller scale.
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{225, 400}}) {
      engine::Screen::SetSize(w, h);
      for (size_t i = 0; i < parts.size(); ++i) {
        // Starting after i compares each pair once and no part with itself: the stage's four parts
        // give six pairs, the ride's two give one.
        for (size_t j = i + 1; j < parts.size(); ++j) {
          ASSERT_NE(parts[i].second, nullptr) << parts[i].first;
          ASSERT_NE(parts[j].second, nullptr) << parts[j].first;
          const engine::Rect a = parts[i].second->GetComponent<engine::RectTransform>()->ScreenRect();
          const engine::Rect b = parts[j].second->GetComponent<engine::RectTransform>()->ScreenRect();
          // Two rectangles overlap when their ranges overlap on both axes. The comparisons are
          // strict, so parts that merely touch pass: one ending at x = 100 and another starting at
          // x = 100 do not overlap.
          EXPECT_FALSE(a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax())
              << parts[i].first << " and " << parts[j].first << " overlap at " << w << " x " << h;
        }
      }
    }
    engine::Screen::SetSize(screen.first, screen.second);
    // The first pass looks at the scene as first built and the second at the reloaded one. The
    // text is looked up anew each time, since a pointer from before the reload may no longer be
    // valid.
    for (int load = 0; load < 2; ++load) {
      engine::SceneObject* text = session.world.ActiveScene().Find("SavingNotice/Text");
      ASSERT_NE(text, nullptr);
      ASSERT_NE(text->GetComponent<engine::TextLabel>(), nullptr);
      EXPECT_EQ(text->GetComponent<engine::TextLabel>()->Text, "Playing without saving: another copy is open");
      session.world.ActiveScene().RequestReload();
      // The reload is only requested above; this frame gives it the chance to happen before the
      // next look.
      session.world.RunFrame(1.0f / 60.0f);
    }
  }
  // The notice is shared by the whole process, so it is cleared for the tests that follow. An
  // empty notice must also leave no object behind in a new session, not merely a blank text.
  SetSavingNotice("");
  StageSession saving(false);
  EXPECT_EQ(saving.world.ActiveScene().Find("SavingNotice"), nullptr);
}

}  // namespace
}  // namespace app
