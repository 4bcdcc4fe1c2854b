#include "content/Difficulty.h"

#include <algorithm>
#include <cmath>

#include "content/GameData.h"
#include "platform/services/StoredSettings.h"

namespace content {

namespace {

int32_t Whole(float value, int32_t least) { return std::max(least, static_cast<int32_t>(std::lround(value))); }

float Mix(float a, float b, float t) { return a + (b - a) * t; }

Difficulty Mix(const Difficulty& a, const Difficulty& b, float t) {
  Difficulty d;
  d.StartBikers = Mix(a.StartBikers, b.StartBikers, t);
  d.BikersAtOnce = Mix(a.BikersAtOnce, b.BikersAtOnce, t);
  d.RearSpawnInterval = Mix(a.RearSpawnInterval, b.RearSpawnInterval, t);
  d.BikerSpeed = Mix(a.BikerSpeed, b.BikerSpeed, t);
  d.BikerHealth = Mix(a.BikerHealth, b.BikerHealth, t);
  d.RamDamage = Mix(a.RamDamage, b.RamDamage, t);
  d.RowIntervalMin = Mix(a.RowIntervalMin, b.RowIntervalMin, t);
  d.RowIntervalMax = Mix(a.RowIntervalMax, b.RowIntervalMax, t);
  d.RowKinds = Mix(a.RowKinds, b.RowKinds, t);
  d.Turrets = Mix(a.Turrets, b.Turrets, t);
  d.Crushers = Mix(a.Crushers, b.Crushers, t);
  d.ChestEvery = Mix(a.ChestEvery, b.ChestEvery, t);
  return d;
}

}  // namespace

int32_t Difficulty::StartBikersCount() const { return Whole(StartBikers, 0); }
int32_t Difficulty::BikersAtOnceCount() const { return Whole(BikersAtOnce, 0); }
int32_t Difficulty::RowKindsCount() const { return Whole(RowKinds, 1); }
int32_t Difficulty::ChestEveryCount() const { return Whole(ChestEvery, 1); }

void Difficulty::Fields(engine::FieldVisitor& v) {
  using engine::Need;
  v.Field("startBikers", StartBikers, Need::Required, {0.0f, 64.0f});
  v.Field("bikersAtOnce", BikersAtOnce, Need::Required, {0.0f, 64.0f});
  v.Field("rearSpawnInterval", RearSpawnInterval, Need::Required, {0.05f, 60.0f});
  v.Field("bikerSpeed", BikerSpeed, Need::Required, {0.1f, 200.0f});
  v.Field("bikerHealth", BikerHealth, Need::Required, {1.0f, 100000.0f});
  v.Field("ramDamage", RamDamage, Need::Required, {1.0f, 100000.0f});
  v.Field("rowIntervalMin", RowIntervalMin, Need::Required, {0.1f, 60.0f});
  v.Field("rowIntervalMax", RowIntervalMax, Need::Required, {0.1f, 60.0f});
  v.Field("rowKinds", RowKinds, Need::Required, {1.0f, 32.0f});
  v.Field("turrets", Turrets, Need::Required, {0.0f, 100.0f});
  v.Field("crushers", Crushers, Need::Required, {0.0f, 100.0f});
  v.Field("chestEvery", ChestEvery, Need::Required, {1.0f, 100.0f});
}

void DifficultyRow::Fields(engine::FieldVisitor& v) {
  v.Field("level", Level, engine::Need::Required, {1.0f, 1000000.0f});
  Values.Fields(v);
}

std::vector<DifficultyRow> BuiltInDifficulty() {
  // level: {bikers at the start, at once, rear interval s, speed, health, ram, rows s (min, max),
  // row kinds, turrets, crushers, one chest in}
  return {
      {1, {3, 4, 1.4f, 15.0f, 70.0f, 30.0f, 3.2f, 5.0f, 2, 13, 8, 2}},
      {3, {4, 5, 1.2f, 16.0f, 100.0f, 32.0f, 3.0f, 4.8f, 2, 13, 8, 2}},
      {10, {4, 5, 1.0f, 17.0f, 100.0f, 35.0f, 2.6f, 4.4f, 3, 11, 7, 3}},
      {30, {4, 6, 0.52f, 19.6f, 168.0f, 45.0f, 2.2f, 3.8f, 3, 7, 4, 4}},
      {60, {4, 7, 0.45f, 20.1f, 190.0f, 48.0f, 2.0f, 3.5f, 3, 6, 4, 5}},
      {100, {5, 7, 0.4f, 20.6f, 210.0f, 50.0f, 1.9f, 3.3f, 3, 5, 3, 6}},
  };
}

void LocationRow::Fields(engine::FieldVisitor& v) {
  v.Field("row", Row, engine::Need::Required);
  v.Field("weight", Weight, engine::Need::Required, {0.0f, 100.0f});
}

void LocationStage::Fields(engine::FieldVisitor& v) {
  using engine::Need;
  v.Field("name", Name, Need::Required);
  v.Field("length", Length, Need::Required, {0.1f, 10.0f});
  v.Field("rowSpacing", RowSpacing, Need::Required, {0.2f, 5.0f});
  v.Records("rows", Rows, Need::Required);
  v.Field("bikerSpeed", BikerSpeed, Need::Required, {0.2f, 5.0f});
  v.Field("bikerHealth", BikerHealth, Need::Required, {0.1f, 10.0f});
  v.Field("turrets", Turrets, Need::Required, {0.0f, 1.0f});
  v.Field("crushers", Crushers, Need::Required, {0.0f, 1.0f});
}

std::vector<LocationStage> BuiltInLocationStages() {
  // The fields: a short stage of barriers and crates at an easy pace, every helper standing, the
  // bikers quicker and lighter than the level's. The desert: the middle length, crates and cones
  // coming close together, bikers at about the level's speed but heavier, and few turrets. The
  // snow: the long haul, wide barrier rows far apart, the heaviest bikers a little slower than the
  // level's, crushers but few turrets. A biker's speed against the car's decides most: a few
  // hundredths of it move the win rate at levels 30 to 40 by tens of points, and the quicker a
  // location's bikers, the faster its win rate falls past level 40. Health counts in the gun's
  // shots (35 each): from level 31 to 60 a biker takes 5 shots in the fields, 6 in the desert
  // and 7 in the snow, so no level there turns a shot harder than the one before.
  return {
      {"Fields", 0.74f, 1.0f, {{"BarrierRow", 2.0f}, {"CrateRow", 2.0f}, {"ConeRow", 1.0f}}, 1.05f, 0.92f, 1.0f, 1.0f},
      {"Desert", 0.98f, 0.75f, {{"ConeRow", 3.0f}, {"CrateRow", 2.0f}, {"BarrierRow", 0.5f}}, 1.015f, 1.1f, 0.5f, 1.0f},
      {"Snow", 1.21f, 1.35f, {{"BarrierRow", 3.0f}, {"ConeRow", 1.0f}, {"CrateRow", 1.0f}}, 0.975f, 1.25f, 0.35f, 1.0f},
  };
}

std::vector<float> RowWeights(const LocationStage& location, const std::vector<std::string>& rowNames, int32_t kinds) {
  std::vector<float> weights(rowNames.size(), 0.0f);
  int32_t laid = 0;
  for (const LocationRow& row : location.Rows) {
    if (laid >= kinds) break;
    for (size_t i = 0; i < rowNames.size(); ++i) {
      if (rowNames[i] != row.Row || weights[i] > 0.0f || row.Weight <= 0.0f) continue;
      weights[i] = row.Weight;
      ++laid;
      break;
    }
  }
  if (laid == 0 && !weights.empty()) weights.front() = 1.0f;  // a location naming no known row lays the first
  return weights;
}

bool Kept(size_t index, float share) {
  const auto at = [share](size_t i) { return static_cast<int64_t>(std::floor(static_cast<float>(i) * share + 1e-4f)); };
  return share >= 1.0f || at(index + 1) > at(index);
}

const std::vector<DifficultyRow>& DifficultyTable() { return Data().Difficulty.Levels; }

Difficulty DifficultyAt(int32_t level, const std::vector<DifficultyRow>& table) {
  if (table.empty()) return {};
  level = std::max(level, 1);
  if (level <= table.front().Level) return table.front().Values;
  for (size_t i = 1; i < table.size(); ++i) {
    const DifficultyRow& below = table[i - 1];
    const DifficultyRow& above = table[i];
    if (level > above.Level) continue;
    const float span = static_cast<float>(above.Level - below.Level);
    const float t = span > 0.0f ? static_cast<float>(level - below.Level) / span : 1.0f;
    return Mix(below.Values, above.Values, t);
  }
  return table.back().Values;
}

Difficulty DifficultyAt(int32_t level) { return DifficultyAt(level, DifficultyTable()); }

int32_t StoredLevel() { return engine::StoredSettings::GetInt("Level", 1); }

}  // namespace content
