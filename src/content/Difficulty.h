#pragma once
// How hard a stage is, by the stored "Level": one table, gentle at level 1, hard by level 30 and
// growing slowly after. A level between two rows gets values in between; a level past the table
// plays its last row, and level 0 or below plays as level 1. The stage reads it as it is built.
// The table is data/difficulty.json (the built-in rows below are its defaults).
#include <cstdint>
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

// The built-in table, in rising levels.
std::vector<DifficultyRow> BuiltInDifficulty();
// The game's table (from the data files), in rising levels.
const std::vector<DifficultyRow>& DifficultyTable();
Difficulty DifficultyAt(int32_t level, const std::vector<DifficultyRow>& table);
Difficulty DifficultyAt(int32_t level);
// The stored "Level" (1 when none is stored).
int32_t StoredLevel();

}  // namespace content
