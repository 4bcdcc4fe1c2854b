// --data: a designer's changed value shows in the next headless run, with no rebuild; a file
// that is not a data file is refused before anything plays; a damaged one plays the built-in
// values and says why; and the shipped data is back once the run is over.
#include "app/DataOverride.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ConvoyApp.h"
#include "content/GameData.h"
#include "platform/base/Log.h"
#include "platform/services/DataFiles.h"
#include "platform/services/TempFolder.h"
#include "support/TestWorld.h"

namespace app {
namespace {

namespace fs = std::filesystem;

struct PlayOutcome {
  int status = 0;
  std::string out, err;
  nlohmann::json report;
};

class DataOverrideTest : public testing::Test {
 protected:
  // One headless run of a fixed seed, with `extra` flags; its report.
  PlayOutcome Play(std::vector<std::string> extra) {
    const fs::path report = folder_.Path() / "report.json";
    std::vector<std::string> args{
        "--headless", "--seed",   "4242",          "--frames",
        "3600",       "--report", report.string(), "--data-dir=" + (folder_.Path() / "settings").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out, err;
    PlayOutcome o;
    o.status = RunConvoy(args, out, err);
    o.out = out.str();
    o.err = err.str();
    if (o.status == 0) o.report = nlohmann::json::parse(convoy_test::ReadBytes(report))["runs"][0];
    fs::remove_all(folder_.Path() / "settings");  // each run starts from fresh settings
    return o;
  }

  fs::path WriteData(const std::string& name, const std::string& from, const std::string& to) {
    std::string text = engine::DataFiles::Read("stage.json").Text;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    const fs::path path = folder_.Path() / name;
    convoy_test::WriteBytes(path, text);
    return path;
  }

  testing_support::TestWorld world_;
  convoy_test::TempFolder folder_;
};

TEST_F(DataOverrideTest, AChangedValueShowsInTheNextRunAndTheShippedDataComesBack) {
  const PlayOutcome shipped = Play({});
  ASSERT_EQ(shipped.status, 0) << shipped.err;
  ASSERT_EQ(shipped.report["result"], "won") << shipped.out;

  // The bunker half as far away: the stage is over in about half the time.
  const fs::path nearer = WriteData("stage-near-bunker.json", "\"levelTime\": 42.0", "\"levelTime\": 20.0");
  const PlayOutcome changed = Play({"--data", nearer.string()});
  ASSERT_EQ(changed.status, 0) << changed.err;
  EXPECT_EQ(changed.err, "");
  EXPECT_LT(changed.report["seconds"].get<double>(), shipped.report["seconds"].get<double>() - 15.0) << changed.out;

  // The override ended with its run.
  EXPECT_EQ(content::Data().Stage.Bunker.LevelTime, 42.0f);
  EXPECT_EQ(Play({}).report, shipped.report);
}

TEST_F(DataOverrideTest, ADamagedFilePlaysTheBuiltInValuesAndSaysWhy) {
  const PlayOutcome shipped = Play({});
  const fs::path damaged = WriteData("stage.json", "\"levelTime\": 42.0", "\"levelTime\": \"soon\"");
  engine::LogCapture log;
  const PlayOutcome o = Play({"--data", damaged.string()});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.report, shipped.report);
  const std::vector<std::string> warnings = log.Messages(engine::LogLevel::Warning);
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(
      warnings[0],
      damaged.string() + ": bunker.levelTime: should be a number, not \"soon\" (its built-in values are used instead)");
}

// A folder in place of the game's: its files are named by their paths, one missing among them too.
TEST_F(DataOverrideTest, AFolderOfDataFilesIsReadInPlaceOfTheGamesAndItsFilesAreNamedInFull) {
  const fs::path data = folder_.Path() / "variant";
  fs::create_directories(data);
  for (const auto& [name, text] : content::BuiltInDataFiles()) {
    if (name != "rows.json") convoy_test::WriteBytes(data / name, engine::DataFiles::Read(name).Text);
  }
  fs::remove(data / "stage.json");
  WriteData("variant/stage.json", "\"levelTime\": 42.0", "\"levelTime\": 20.0");
  engine::LogCapture log;
  const PlayOutcome o = Play({"--data", data.string()});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(
      log.Messages(engine::LogLevel::Warning),
      std::vector<std::string>{(data / "rows.json").string() + " is missing (its built-in values are used instead)"});
  EXPECT_LT(o.report["seconds"].get<double>(), 30.0) << "the folder's stage.json was read";
  EXPECT_TRUE(engine::DataFiles::Folder() != data) << "the game's folder is back after the run";
}

TEST_F(DataOverrideTest, APathThatIsNoDataFileIsRefusedBeforeAnythingPlays) {
  const fs::path stray = WriteData("notes.json", "\"levelTime\": 42.0", "\"levelTime\": 20.0");
  const PlayOutcome wrongName = Play({"--data", stray.string()});
  EXPECT_EQ(wrongName.status, 2);
  EXPECT_NE(wrongName.err.find("--data needs a data file named after the one it replaces (rows.json, stage.json"),
            std::string::npos)
      << wrongName.err;
  EXPECT_EQ(wrongName.out, "");

  const PlayOutcome missing = Play({"--data", (folder_.Path() / "rows.json").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("rows.json does not exist"), std::string::npos) << missing.err;
  EXPECT_EQ(missing.out, "");

  // Something that is there but is no file to read (a pipe would block the read for ever).
  const fs::path pipe = folder_.Path() / "stage.json";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const PlayOutcome notAFile = Play({"--data", pipe.string()});
  EXPECT_EQ(notAFile.status, 1);
  EXPECT_NE(notAFile.err.find("stage.json is not a file"), std::string::npos) << notAFile.err;
  EXPECT_EQ(notAFile.out, "");
}

TEST(DataFileForTest, AVariantIsNamedAfterTheFileItReplaces) {
  EXPECT_EQ(DataFileFor("rows.json"), "rows.json");
  EXPECT_EQ(DataFileFor("rows-wide.json"), "rows.json");
  EXPECT_EQ(DataFileFor("rowsy.json"), "");
  EXPECT_EQ(DataFileFor("rows-wide.txt"), "");
  EXPECT_EQ(DataFileFor("rows"), "");
}

}  // namespace
}  // namespace app
