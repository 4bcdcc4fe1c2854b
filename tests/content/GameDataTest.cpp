// The data files: the shipped ones hold exactly the built-in values (so the stage built from them
// plays as before), and a damaged one is named with its field and what was expected, falls back
// to its built-in values with one warning, and leaves the other files alone.
#include "content/GameData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace content {
namespace {

using engine::DataFiles;

// Reads the shipped files, with some of them replaced by the given texts (an empty text: missing).
GameData LoadWith(const std::map<std::string, std::string>& replaced, std::vector<std::string>& warnings) {
  return LoadGameData(
      [&](std::string_view name) {
        // The map is keyed by std::string with the default order, which does not look up a
        // string_view, so the name is copied into a string first. A name that is not in `replaced`
        // goes to the real reader, so a test lists just the files it changes.
        const auto it = replaced.find(std::string(name));
        if (it == replaced.end()) return DataFiles::Read(name);
        DataFiles::File file;
        file.Shown = "data/" + std::string(name);
        // An empty text stands for a file that was not found. For ride.json, Shown and Error then
        // make up the "data/ride.json is missing" that the warning starts with.
        file.Found = !it->second.empty();
        file.Text = it->second;
        if (!file.Found) file.Error = "is missing";
        return file;
      },
      warnings);
}

std::string Shipped(std::string_view name) { return DataFiles::Read(name).Text; }

// `text` with its first `from` replaced by `to`.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  // This helper returns a value, so it cannot use ASSERT, which needs a void function. A `from`
  // that is not found fails the test here, and the check below keeps npos away from replace, which
  // would throw std::out_of_range.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(GameDataTest, TheShippedFilesHoldTheBuiltInValues) {
  // Stops the test at once without a data folder, since the comparisons below would just repeat
  // that failure for each file.
  ASSERT_FALSE(DataFiles::Folder().empty()) << "no data folder found";
  std::vector<std::string> warnings;
  const GameData data = LoadWith({}, warnings);
  // The message is put together only when the expectation fails, so front() is reached only when
  // there is a warning to show.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_TRUE(data == GameData{});
  // And the files are what the built-in values write, so the two cannot drift apart unseen.
  for (const auto& [name, text] : BuiltInDataFiles()) EXPECT_EQ(Shipped(name), text) << name;
}

TEST(GameDataTest, AChangedValueIsRead) {
  std::vector<std::string> warnings;
  // The new value is written as 20, without a decimal point, so this also checks that a whole
  // number is taken for a float field. MaxHp comes from the same file and must still be 100.
  const GameData data =
      LoadWith({{"stage.json", Edited(Shipped("stage.json"), "\"levelTime\": 42.0", "\"levelTime\": 20")}}, warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(data.Stage.Bunker.LevelTime, 20.0f);
  EXPECT_EQ(data.Stage.Car.MaxHp, 100);
}

TEST(GameDataTest, ADamagedFileIsNamedWithItsFieldAndFallsBackAlone) {
  // One damage and the whole warning it must give. Edited replaces the first match of `from` in
  // the shipped text, so the place named in `warning` has to be where that first match stands. An
  // empty `from` means the file is missing.
  struct Case {
    std::string file, from, to, warning;
  };
  // Ends the warnings that tell of a single problem. The cases with two problems write the phrase
  // out themselves, because there a colon and the list of problems follow it.
  const std::string builtIn = " (its built-in values are used instead)";
  // Some expected numbers follow from the edit. The road of locations[2] turns 360 degrees as
  // shipped, and changing one piece from 180 to 10 leaves 360 - 180 + 10 = 190. Renaming "coin" to
  // "coins" gives two problems at once, an unknown name and a missing one, and so does renaming
  // maxHp to maxHP. A change to the spacing, order or number format of a shipped file can make a
  // `from` here no longer match.
  const Case cases[] = {
      {"rows.json", "\"lanes\": [-2.5, 4.0]", "\"lanes\": [-2.5, 7.5]",
       "data/rows.json: rows[2].lanes[1]: 7.5 lies off the road (it runs from -7 to 7)" + builtIn},
      {"rows.json", "\"lanes\": [-2.5, 4.0]", "\"lanes\": [-2.5, 6.2]",
       "data/rows.json: rows[2].lanes[1]: 6.2 lies inside box 6" + builtIn},
      {"rows.json", "\"lanes\": [-3.5, 3.5]", "\"lanes\": [-3.5, -3]",
       "data/rows.json: rows[0].lanes[1]: -3 lies in the same gap as lanes[0]" + builtIn},
      {"rows.json", "\"lanes\": [-2.5, 4.0]", "\"lanes\": [-2.5, -6.35]",
       "data/rows.json: rows[2].lanes[1]: -6.35 lies in a gap 0.2 wide between box 0 and box 1, narrower than "
       "laneWidth 2.8" +
           builtIn},
      {"rows.json", "\"look\": \"crates\"", "\"look\": \"boxes\"",
       "data/rows.json: rows[1].look: should be \"barrier\", \"crates\" or \"cones\", not \"boxes\"" + builtIn},
      {"rows.json", "\"rowInterval\": [2.5, 4.5]", "\"rowInterval\": [4.5, 2.5]",
       "data/rows.json: rowInterval: [4.5, 2.5] should run from the smaller to the larger" + builtIn},
      {"rows.json", "\"name\": \"ConeRow\"", "\"name\": \"CrateRow\"",
       "data/rows.json: rows[2].name: \"CrateRow\" names another row too" + builtIn},
      {"stage.json", "\"maxHp\": 100,", "\"maxHp\": \"lots\",",
       "data/stage.json: car.maxHp: should be a whole number, not \"lots\"" + builtIn},
      {"stage.json", "\"maxHp\": 100,", "\"maxHp\": 0,",
       "data/stage.json: car.maxHp: 0 should be from 1 to 100000" + builtIn},
      {"stage.json", "\"maxHp\": 100,", "\"maxHP\": 100,",
       "data/stage.json has 2 problems (its built-in values are used instead):\n"
       "  data/stage.json: car.maxHp: is missing\n"
       "  data/stage.json: car.maxHP: is not a field here (the fields are spawnDistance, maxHp, jumpSeconds, "
       "jumpHeight)"},
      {"stage.json", "\"maxHp\": 100,", "\"maxHp\": 100",
       "data/stage.json is not valid JSON: line 3, column 59: syntax error while parsing object - unexpected string "
       "literal; expected '}'" +
           builtIn},
      {"stage.json", "\"entrances\": [-3.5, 3.5]", "\"entrances\": [-3.5, 1]",
       "data/stage.json: bunker.entrances[1]: 1 puts its door into the bunker's walls (doors fit from 3.5 to 3.8 "
       "either "
       "side of the middle)" +
           builtIn},
      {"pickups.json", "\"valueMax\": 10", "\"valueMax\": 2",
       "data/pickups.json: loot.valueMax: 2 is less than the least, 3" + builtIn},
      {"pickups.json", "\"interval\": [3.0, 6.0]", "\"interval\": [3.0]",
       "data/pickups.json: interval: should be [x, y], not [3.0]" + builtIn},
      {"roadside.json", "\"spacing\": 260.0", "\"spacing\": 0",
       "data/roadside.json: turrets.spacing: 0 should be from 1 to 1000000" + builtIn},
      {"ride.json", "\"rideSpeed\": 16.0", "\"rideSpeed\": 1e999",
       "data/ride.json is not valid JSON: number overflow parsing '1e999'" + builtIn},
      {"ride.json", "", "", "data/ride.json is missing" + builtIn},
      {"locations.json", "\"carKit\": \"desert\"", "\"carKit\": \"camel\"",
       "data/locations.json: locations[1].carKit: should be \"armoured\", \"desert\" or \"snow\", not \"camel\"" +
           builtIn},
      {"locations.json", "\"fog\": [0.62, 0.74, 0.86]", "\"fog\": [0.62, 0.74, 1.86]",
       "data/locations.json: locations[0].looks[0].fog[2]: 1.86 should be from 0 to 1" + builtIn},
      {"locations.json", "{\"length\": 120.0, \"turn\": 180.0}", "{\"length\": 120.0, \"turn\": 10.0}",
       "data/locations.json: locations[2].road: turns 190 degrees in all; a loop turns 360 (or -360)" + builtIn},
      {"sounds.json", "\"name\": \"coin\"", "\"name\": \"coins\"",
       "data/sounds.json has 2 problems (its built-in values are used instead):\n"
       "  data/sounds.json: clips[10].name: \"coins\" is not a sound the game plays (it plays shot, enemyHit, "
       "explosion, health, ammo, click, death, token, skinSwitch, score, coin)\n"
       "  data/sounds.json: clips: has no \"coin\""},
      {"ui.json", "\"rounds\": 12", "\"rounds\": 0", "data/ui.json: hud.rounds: 0 should be from 1 to 30" + builtIn},
      {"ui.json", "\"shade\": [0.04, 0.06, 0.09, 0.62]", "\"shade\": \"dark\"",
       "data/ui.json: panels.shade: should be [red, green, blue] or [red, green, blue, alpha], not \"dark\"" + builtIn},
      {"sounds.json", "\"shape\": \"noise\"", "\"shape\": \"hiss\"",
       "data/sounds.json: clips[0].voices[0].shape: should be \"sine\", \"square\", \"triangle\", \"saw\" or "
       "\"noise\", not \"hiss\"" +
           builtIn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.to);
    // Edited could not make the missing file: an empty `from` is found at position 0 and the text
    // would come back unchanged. The empty text is what LoadWith reads as missing.
    const std::string text = c.from.empty() ? "" : Edited(Shipped(c.file), c.from, c.to);
    std::vector<std::string> warnings;
    const GameData data = LoadWith({{c.file, text}}, warnings);
    // An ASSERT, because the next line reads warnings[0]. Exactly one is expected even where a
    // file has two problems, as those share one warning of several lines.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], c.warning);
    // The damaged subject keeps its built-in values; the others read their files as ever.
    EXPECT_TRUE(data == GameData{});
  }
}

TEST(GameDataTest, ARowWithoutLanesTakesTheMiddlesOfItsWideGaps) {
  const std::vector<RowKind> rows = RowsData::BuiltInRows();
  const float laneWidth = RowsData{}.LaneWidth;
  for (const RowKind& row : rows) {
    // The lanes are worked out again from the boxes alone and held against those written in the
    // row, so a built-in row whose boxes are moved needs its lanes moved too.
    const std::vector<float> derived = RowsData::GapMiddles(row.Boxes, laneWidth);
    // The sizes must agree before the loop below uses one index for both lists.
    ASSERT_EQ(derived.size(), row.Lanes.size()) << row.Name;
    for (size_t i = 0; i < derived.size(); ++i) EXPECT_NEAR(derived[i], row.Lanes[i], 1e-4f) << row.Name;
  }
  std::vector<std::string> warnings;
  // The comma goes out together with the field, so the text stays valid JSON and the row simply
  // has no lanes. The match belongs to rows[1], which is why that row is looked at below.
  const std::string open = Edited(Shipped("rows.json"), "\"lanes\": [-4.4, 0.0, 4.4],", "");
  const GameData data = LoadWith({{"rows.json", open}}, warnings);
  EXPECT_TRUE(warnings.empty());
  ASSERT_EQ(data.Rows.Rows[1].Lanes.size(), 3u);
  EXPECT_NEAR(data.Rows.Rows[1].Lanes[2], 4.4f, 1e-4f);

  // Boxes that leave no gap wide enough have nowhere to steer for.
  warnings.clear();
  // The inner edit takes the lanes out of rows[0], and the outer one widens its middle box from
  // 3.6 to 9. That box then reaches from -4.5 to 4.5 on a road from -7 to 7, so at most 2.5 is
  // left on either side, less than the laneWidth of 2.8.
  const std::string closed = Edited(Edited(Shipped("rows.json"), "\"lanes\": [-3.5, 3.5],", ""),
                                    "\"x\": 0.0, \"size\": [3.6", "\"x\": 0.0, \"size\": [9");
  // The returned data is not needed here; what counts is the warning, which blames the boxes and
  // not the absent lanes.
  LoadWith({{"rows.json", closed}}, warnings);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            "data/rows.json: rows[0].boxes: leave no gap of laneWidth 2.8 between them for a lane (its built-in values "
            "are used instead)");
}

}  // namespace
}  // namespace content
