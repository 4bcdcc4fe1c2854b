#pragma once
// How hard a stage is, by the stored "Level": one table, gentle at level 1, hard by level 30 and
// growing slowly after. A level between two rows gets values in between; a level past the table
// plays its last row, and level 0 or below plays as level 1. The stage reads it as it is built.
// The table is data/difficulty.json (the built-in rows below are its defaults).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Fields.h"

namespace content {

struct Difficulty {
  float StartBikers = 5.0f;        // bikers sent in at the start
  float BikersAtOnce = 5.0f;       // the pool: most bikers on the road at once
  float RearSpawnInterval = 1.0f;  // seconds between bikers sent in from behind
  float BikerSpeed = 17.0f;        // a biker's start speed
  float BikerHealth = 100.0f;
  float RamDamage = 35.0f;      // health a ram takes off the car
  float RowIntervalMin = 2.5f;  // seconds between rows
  float RowIntervalMax = 4.5f;
  float RowKinds = 3.0f;  // how many of the row kinds are laid, in the order of rows.json
  float Turrets = 10.0f;  // on the whole loop of road
  float Crushers = 6.0f;
  float ChestEvery = 2.0f;  // one pickup in this many is a chest

  int32_t StartBikersCount() const;
  int32_t BikersAtOnceCount() const;
  int32_t RowKindsCount() const;
  int32_t ChestEveryCount() const;
  void Fields(engine::FieldVisitor& v);
  bool operator==(const Difficulty&) const = default;
};

struct DifficultyRow {
  int32_t Level = 1;
  Difficulty Values;
  void Fields(engine::FieldVisitor& v);
  bool operator==(const DifficultyRow&) const = default;
};

// One row kind a location lays and how often, against the others it lays.
struct LocationRow {
  std::string Row;  // a row's name in rows.json
  float Weight = 1.0f;
  void Fields(engine::FieldVisitor& v);
  bool operator==(const LocationRow&) const = default;
};

// How a location's stage plays, over the difficulty of the level: its length, its rows (the
// difficulty's row kinds count takes the first of them), how close they come, its bikers and
// how many of the roadside turrets and crushers stand.
struct LocationStage {
  std::string Name;
  float Length = 1.0f;      // times the stage's seconds of the car's travel to the bunker
  float RowSpacing = 1.0f;  // times the difficulty's seconds between rows
  std::vector<LocationRow> Rows;
  float BikerSpeed = 1.0f;   // times the difficulty's biker speed
  float BikerHealth = 1.0f;  // times the difficulty's biker health
  float Turrets = 1.0f;      // the share of the roadside turrets that stand
  float Crushers = 1.0f;
  void Fields(engine::FieldVisitor& v);
  bool operator==(const LocationStage&) const = default;
};

// The built-in stages of the three locations, in play order.
std::vector<LocationStage> BuiltInLocationStages();
// The weight of each row kind (in rows.json order, `rowNames`) the location lays at a difficulty
// laying `kinds` of them: 0 for a kind it does not lay. Never all 0 when there is a kind.
std::vector<float> RowWeights(const LocationStage& location, const std::vector<std::string>& rowNames, int32_t kinds);
// Whether the `index`th of the objects kept at `share` stands (spread evenly along the road).
bool Kept(size_t index, float share);

// The built-in table, in rising levels.
std::vector<DifficultyRow> BuiltInDifficulty();
// The game's table (from the data files), in rising levels.
const std::vector<DifficultyRow>& DifficultyTable();
Difficulty DifficultyAt(int32_t level, const std::vector<DifficultyRow>& table);
Difficulty DifficultyAt(int32_t level);
// The stored "Level" (1 when none is stored).
int32_t StoredLevel();

}  // namespace content
