/*
 * Turns the game's JSON data files into one GameData value and writes such a value back out as
 * text. A subject's Fields method names its keys and limits for whichever visitor reads or writes
 * it, and its Check method holds the rules that one field's limits cannot express. Loading reads
 * each file into a fresh copy, checks it, and lets it replace the built-in values only when no
 * problem was found, so a bad file costs its own subject and no other. The loaded set, the flag
 * that says it was read and a generation count are shared through function-local statics: Data()
 * fills them on first use and ReloadData() on demand.
 */
#include "content/GameData.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "content/Road.h"
#include "platform/base/Log.h"

namespace content {

using engine::DataReader;
using engine::FieldVisitor;
using engine::Limits;
using engine::kOptional;
using engine::kRequired;
using engine::Need;

namespace {

// Starts at 0.001 rather than 0, so a speed given these limits cannot be written as a standstill;
// kNotNegative is the one that takes 0.
constexpr Limits kPositive{0.001f, 1.0e6f};
constexpr Limits kNotNegative{0.0f, 1.0e6f};
constexpr Limits kSeconds{0.0f, 3600.0f};
constexpr Limits kDegrees{-360.0f, 360.0f};
// The words a row's look may take. The note in RowsData::Fields lists them for whoever edits the
// file, so the two have to change together.
constexpr std::string_view kRowLooks[] = {"barrier", "crates", "cones"};

std::string Num(float f) { return DataReader::Number(f); }

// A measured width, to the hundredth: what the boxes leave, not a number in the file.
std::string Rounded(float f) {
  // Two decimals are always printed, so the trimming stops at the point at the latest: 3.40
  // becomes 3.4, 3.00 becomes "3." and then 3, and 100.00 keeps the zeros before its point.
  std::string text = engine::Log::Format("%.2f", f);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// For a range held as one pair, x the smaller end and y the larger. Equal ends pass and make a
// fixed value. A reversed pair is reported, not swapped, so the file is turned down rather than
// quietly read another way.
void CheckRange(engine::Vector2 range, const std::string& path, DataProblems& problems) {
  if (range.x > range.y) {
    problems.push_back(
        {path, "[" + Num(range.x) + ", " + Num(range.y) + "] should run from the smaller to the larger"});
  }
}

// For a least and a most kept under two keys. The callers pass the path of the larger one, so with
// a least of 10 and a most of 5 the message at that key reads "5 is less than the least, 10".
void CheckRange(int32_t min, int32_t max, const std::string& path, DataProblems& problems) {
  if (min > max) {
    problems.push_back({path, std::to_string(max) + " is less than the least, " + std::to_string(min)});
  }
}

}  // namespace

// Rows.

void RowBox::Fields(FieldVisitor& v) {
  // A box's middle may lie as far as 14 from the road's middle, twice the half width of 7, so a
  // box can hang over the edge or stand beyond it. Gaps() cuts such boxes off at the road's edge.
  v.Field("x", X, kRequired, {-kRoadHalfWidth * 2.0f, kRoadHalfWidth * 2.0f});
  v.Field("size", Size, kRequired, {0.05f, 50.0f});
}

void RowKind::Fields(FieldVisitor& v) {
  v.Field("name", Name, kRequired);
  v.Choice("look", Look, kRowLooks, kRequired);
  v.Records("boxes", Boxes, kRequired);
  // These limits are wider than the road. Check() does the real test against the edges, with a
  // message that names them, and fills the lanes in when they are left out.
  v.Field("lanes", Lanes, kOptional, {-100.0f, 100.0f});
  v.Field("coinInMiddleGap", CoinInMiddleGap, kOptional);
}

// The order of these rows counts: a difficulty that lays two row kinds lays the first two. They
// are used as they stand, without passing through RowsData::Check, so each has to carry its own
// lanes.
std::vector<RowKind> RowsData::BuiltInRows() {
  std::vector<RowKind> rows(3);
  rows[0].Name = "BarrierRow";
  rows[0].Look = RowLook::Barrier;
  rows[0].Boxes = {{-6.35f, {2.3f, 1.3f, 0.9f}}, {0.0f, {3.6f, 1.3f, 0.9f}}, {6.35f, {2.3f, 1.3f, 0.9f}}};
  // Each lane is the middle of a gap. The left box covers -7.5 to -5.2 and the middle one -1.8 to
  // 1.8, so the gap runs from -5.2 to -1.8, 3.4 wide, with its middle at -3.5. Moving or resizing
  // a box means working these out again.
  rows[0].Lanes = {-3.5f, 3.5f};
  rows[1].Name = "CrateRow";
  rows[1].Look = RowLook::Crates;
  for (float x : {-6.6f, -2.2f, 2.2f, 6.6f}) rows[1].Boxes.push_back({x, {1.4f, 1.4f, 1.4f}});
  // Crates 1.4 wide at -6.6 and -2.2 leave -5.9 to -2.9 open, 3 wide with its middle at -4.4; the
  // gap between the two inner crates is centred on 0.
  rows[1].Lanes = {-4.4f, 0.0f, 4.4f};
  rows[1].CoinInMiddleGap = true;
  rows[2].Name = "ConeRow";
  rows[2].Look = RowLook::Cones;
  for (float x : {-6.8f, -5.9f, -5.0f, 0.0f, 0.9f, 1.8f, 6.2f}) rows[2].Boxes.push_back({x, {0.7f, 1.1f, 0.7f}});
  // Cones stand in clusters whose inner gaps are only 0.2 wide. The wide gaps are -4.65 to -0.35,
  // with its middle at -2.5, and 2.15 to 5.85, with its middle at 4.
  rows[2].Lanes = {-2.5f, 4.0f};
  return rows;
}

namespace {

// The open stretches across the road between a row's boxes (and the road's edges), left to right.
struct Gap {
  float From, To;
  // Positions in the row's Boxes as the file lists them, not in order across the road, so that a
  // message's "box 2" can be found in the file.
  int LeftBox, RightBox;  // -1: the road's edge
};

// Sweeps across the road once, with `from` as the furthest point covered so far. Indices are
// sorted instead of the boxes themselves, which keeps the file's numbering for messages and leaves
// the row untouched. The boxes may come in any order and may overlap. With no boxes the whole road
// comes back as one gap with the edge on both sides.
std::vector<Gap> Gaps(const std::vector<RowBox>& boxes) {
  std::vector<int> order(boxes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  auto box = [&](int i) -> const RowBox& { return boxes[static_cast<size_t>(i)]; };
  std::sort(order.begin(), order.end(), [&](int a, int b) { return box(a).X < box(b).X; });
  std::vector<Gap> gaps;
  float from = -kRoadHalfWidth;
  int left = -1;
  for (int i : order) {
    // Held to the road's right edge, so a box standing wholly past 7 closes the last gap at 7, and
    // the next line then marks that side as the edge (-1) instead of the box.
    const float start = std::min(box(i).X - box(i).Size.x * 0.5f, kRoadHalfWidth);
    // Boxes that touch or overlap leave nothing between them: after a box ending at 2, one
    // starting at 1 has start below from and adds no gap. So the gaps kept are always wider than
    // 0.
    if (start > from) gaps.push_back({from, start, left, start < kRoadHalfWidth ? i : -1});
    // The larger end is kept because a narrow box may lie within a wide one: after a box reaching
    // 3, one that ends at 2 must not move the sweep back and open a gap that is covered.
    from = std::max(from, box(i).X + box(i).Size.x * 0.5f);
    left = i;
  }
  // The strip from the last box to the right edge. A box that reaches 7 or beyond leaves none.
  if (from < kRoadHalfWidth) gaps.push_back({from, kRoadHalfWidth, left, -1});
  return gaps;
}

std::string Between(const Gap& gap) {
  auto side = [](int box) { return box < 0 ? std::string("the road's edge") : "box " + std::to_string(box); };
  return side(gap.LeftBox) + " and " + side(gap.RightBox);
}

}  // namespace

// Gives lanes to a row that names none. A gap exactly laneWidth wide counts, and a row with fewer
// than two boxes gets no lanes at all. For the built-in barrier boxes and a laneWidth of 3 the
// result is -3.5 and 3.5.
std::vector<float> RowsData::GapMiddles(const std::vector<RowBox>& boxes, float laneWidth) {
  std::vector<float> middles;
  for (const Gap& gap : Gaps(boxes)) {
    // Only gaps between two boxes: past the outer boxes the road's edge is no way through.
    if (gap.LeftBox < 0 || gap.RightBox < 0 || gap.To - gap.From < laneWidth) continue;
    middles.push_back((gap.From + gap.To) * 0.5f);
  }
  return middles;
}

void RowsData::Fields(FieldVisitor& v) {
  v.Note(
      "Obstacle rows, laid rowsAhead ahead of the gunship every rowInterval seconds (a range). A row's "
      "boxes stand across the road (x: a box's middle; size: [width, height, depth]); its lanes are where "
      "the car and the bikers pass, in its gaps (left out: the middles of the gaps at least laneWidth wide "
      "between boxes). The road runs from -7 to 7; look is barrier, crates or cones.");
  v.Field("rowsAhead", RowsAhead, kRequired, {10.0f, 1000.0f});
  v.Field("rowInterval", RowInterval, kRequired, {0.1f, 60.0f});
  v.Field("rowsPooledPerKind", RowsPooledPerKind, kRequired, {1.0f, 32.0f});
  v.Field("rowExplosionRadius", RowExplosionRadius, kRequired, kNotNegative);
  // At most 14, the road's full width, since no gap between boxes on the road could hold a wider
  // lane.
  v.Field("laneWidth", LaneWidth, kRequired, {0.5f, 2.0f * kRoadHalfWidth});
  v.Records("rows", Rows, kRequired);
}

// Does more than check: a row without lanes gets them here, from the gaps between its boxes.
// LoadSubject calls it only after the whole file was read without a problem, so LaneWidth and the
// boxes are already known to be within their limits.
void RowsData::Check(DataProblems& problems) {
  CheckRange(RowInterval, "rowInterval", problems);
  if (Rows.empty()) problems.push_back({"rows", "should hold at least one row"});
  std::set<std::string> names;
  for (size_t r = 0; r < Rows.size(); ++r) {
    RowKind& row = Rows[r];
    const std::string at = "rows[" + std::to_string(r) + "]";
    if (row.Name.empty()) problems.push_back({at + ".name", "should not be empty"});
    // An empty name was reported just above and is kept out of the set, so two unnamed rows are
    // not called duplicates as well.
    if (!row.Name.empty() && !names.insert(row.Name).second) {
      problems.push_back({at + ".name", "\"" + row.Name + "\" names another row too"});
    }
    if (row.Boxes.empty()) problems.push_back({at + ".boxes", "should hold at least one box"});
    // Lanes that were left out, or written as an empty list, are worked out from the boxes. They
    // are gap middles in gaps wide enough, one to a gap, so the tests further down could find
    // nothing wrong with them and the row is done.
    if (row.Lanes.empty()) {
      row.Lanes = GapMiddles(row.Boxes, LaneWidth);
      if (row.Lanes.empty()) {
        problems.push_back({at + ".boxes", "leave no gap of laneWidth " + Num(LaneWidth) + " between them for a lane"});
      }
      continue;
    }
    const std::vector<Gap> gaps = Gaps(row.Boxes);
    // The gap each lane fell into, by index. It stays -1 for a lane off the road or inside a box,
    // which matches no gap, so such a lane never sets off a "same gap" message for a later one.
    std::vector<int> gapOfLane(row.Lanes.size(), -1);
    for (size_t l = 0; l < row.Lanes.size(); ++l) {
      const float x = row.Lanes[l];
      const std::string lane = at + ".lanes[" + std::to_string(l) + "]";
      if (std::fabs(x) > kRoadHalfWidth) {
        problems.push_back({lane, Num(x) + " lies off the road (it runs from " + Num(-kRoadHalfWidth) + " to " +
                                      Num(kRoadHalfWidth) + ")"});
        // One message is enough for a lane off the road; the box and gap tests would say nothing
        // useful about it.
        continue;
      }
      bool inside = false;
      for (size_t b = 0; b < row.Boxes.size() && !inside; ++b) {
        const RowBox& box = row.Boxes[b];
        // A lane exactly on a box's side is not inside it. The gap test below includes both ends
        // of a gap, so it takes that lane in.
        if (std::fabs(x - box.X) < box.Size.x * 0.5f) {
          problems.push_back({lane, Num(x) + " lies inside box " + std::to_string(b)});
          inside = true;
        }
      }
      if (inside) continue;
      // Finds the gap the lane lies in. Unlike GapMiddles, this also accepts a lane between an
      // outer box and the road's edge, as long as the strip is at least laneWidth wide. For the
      // built-in barrier row with laneWidth 3.6, the lane at -3.5 is found in a gap 3.4 wide
      // between box 0 and box 1 and is reported.
      for (size_t g = 0; g < gaps.size(); ++g) {
        if (x < gaps[g].From || x > gaps[g].To) continue;
        const float width = gaps[g].To - gaps[g].From;
        if (width < LaneWidth) {
          problems.push_back({lane, Num(x) + " lies in a gap " + Rounded(width) + " wide between " + Between(gaps[g]) +
                                        ", narrower than laneWidth " + Num(LaneWidth)});
        }
        // Compares with the earlier lanes only and stops at the first match, so each pair is not
        // reported twice: with three lanes in one gap, lanes[1] and lanes[2] both name lanes[0].
        for (size_t other = 0; other < l; ++other) {
          if (gapOfLane[other] == static_cast<int>(g)) {
            problems.push_back({lane, Num(x) + " lies in the same gap as lanes[" + std::to_string(other) + "]"});
            break;
          }
        }
        // Recorded even when the gap was too narrow or already taken, so that later lanes are
        // still compared with this one.
        gapOfLane[l] = static_cast<int>(g);
        break;
      }
    }
  }
}

// The stage.

void StageData::CarData::Fields(FieldVisitor& v) {
  v.Field("spawnDistance", SpawnDistance, kRequired, {-100.0f, 100.0f});
  v.Field("maxHp", MaxHp, kRequired, {1.0f, 100000.0f});
  // Starts above 0 while jumpHeight may be 0: a jump without height is accepted, one that takes no
  // time is not.
  v.Field("jumpSeconds", JumpSeconds, kRequired, {0.05f, 5.0f});
  v.Field("jumpHeight", JumpHeight, kRequired, {0.0f, 10.0f});
}

void StageData::GunshipData::Fields(FieldVisitor& v) {
  v.Field("speed", Speed, kRequired, {0.1f, 200.0f});
  v.Field("cameraPosition", CameraPosition, kRequired, {-100.0f, 100.0f});
  v.Field("cameraEuler", CameraEuler, kRequired, kDegrees);
  v.Field("crosshairDistance", CrosshairDistance, kRequired, {0.5f, 500.0f});
  v.Field("shotBurstDuration", ShotBurstDuration, kRequired, {0.001f, 5.0f});
  v.Field("tracers", Tracers, kRequired, {0.0f, 16.0f});
  v.Field("tracerSpeed", TracerSpeed, kRequired, kPositive);
  v.Field("tracerSeconds", TracerSeconds, kRequired, {0.001f, 5.0f});
  v.Field("tracerTrailSeconds", TracerTrailSeconds, kRequired, {0.0f, 5.0f});
}

void StageData::BunkerData::Fields(FieldVisitor& v) {
  v.Field("levelTime", LevelTime, kRequired, {1.0f, 3600.0f});
  v.Field("finishSpawningTime", FinishSpawningTime, kRequired, kSeconds);
  v.Field("finishEnemySpeed", FinishEnemySpeed, kRequired, {0.0f, 200.0f});
  // Only a coarse bound, the road's own width. StageData::Check narrows it to the places where a
  // door fits.
  v.Field("entrances", Entrances, kRequired, {-kRoadHalfWidth, kRoadHalfWidth});
}

void StageData::EnemiesData::Fields(FieldVisitor& v) {
  v.Field("count", Count, kRequired, {0.0f, 200.0f});
  v.Field("startSpeed", StartSpeed, kRequired, {0.0f, 200.0f});
  v.Field("startSpawnDistance", StartSpawnDistance, kRequired, {-500.0f, 500.0f});
  v.Field("rearSpeedSlowDelta", RearSpeedSlowDelta, kRequired, {0.0f, 100.0f});
  // The keys from here on may be left out of the file; those above must be there.
  v.Field("wreckBlast", WreckBlast, kOptional, {0.0f, 100000.0f});
  v.Field("blastParticles", BlastParticles, kOptional, {4.0f, 400.0f});
  v.Field("blastScale", BlastScale, kOptional, {0.1f, 5.0f});
  v.Field("joltDistance", JoltDistance, kOptional, {0.0f, 1000.0f});
  v.Field("joltSeconds", JoltSeconds, kOptional, {0.0f, 5.0f});
  v.Field("joltDegrees", JoltDegrees, kOptional, {0.0f, 30.0f});
}

void StageData::SkyData::Fields(FieldVisitor& v) {
  v.Field("lightningDuration", LightningDuration, kRequired, {0.01f, 60.0f});
  v.Field("lightningPeriod", LightningPeriod, kRequired, {0.01f, 3600.0f});
  v.Field("lightningIntensity", LightningIntensity, kRequired, {0.0f, 100.0f});
  v.Field("sunOffset", SunOffset, kRequired, kDegrees);
}

void StageData::Fields(FieldVisitor& v) {
  v.Note(
      "The convoy car, the gunship with its camera and shot effects, the bunker (levelTime seconds of the "
      "car's travel from its start), the enemy bikers and the sky. Distances in road units, times in "
      "seconds, angles in degrees.");
  v.Record("car", Car, kRequired);
  v.Record("gunship", Gunship, kRequired);
  v.Record("bunker", Bunker, kRequired);
  v.Record("enemies", Enemies, kRequired);
  v.Record("sky", Sky, kRequired);
}

// Runs after the limits in Fields have passed, so what remains is the order of the two enemy
// ranges and where the bunker's doors stand.
void StageData::Check(DataProblems& problems) {
  CheckRange(Enemies.StartSpawnDistance, "enemies.startSpawnDistance", problems);
  CheckRange(Enemies.RearSpeedSlowDelta, "enemies.rearSpeedSlowDelta", problems);
  if (Bunker.Entrances.empty()) problems.push_back({"bunker.entrances", "should hold at least one entrance"});
  // The doors are 4 wide: they must clear the middle pillar (1.5 either side) and fit inside the walls.
  for (size_t i = 0; i < Bunker.Entrances.size(); ++i) {
    const float x = std::fabs(Bunker.Entrances[i]);
    // A door 4 wide reaches 2 to either side of its middle, so 2 plus the pillar's 1.5 makes 3.5
    // the nearest it may stand; at 3.8 its outer side is at 5.8. The distance is taken without its
    // sign, so -3.6 and 3.6 both pass while 0, in the pillar, does not.
    if (x < 3.5f || x > 3.8f) {
      problems.push_back({"bunker.entrances[" + std::to_string(i) + "]",
                          Num(Bunker.Entrances[i]) + " puts its door into the bunker's walls (doors fit from 3.5 to "
                                                     "3.8 either side of the middle)"});
    }
  }
}

// Pickups.

void PickUpsData::LootData::Fields(FieldVisitor& v) {
  v.Field("spacing", Spacing, kRequired, {1.0f, 10000.0f});
  v.Field("firstAt", FirstAt, kRequired, kNotNegative);
  v.Field("height", Height, kRequired, {0.0f, 50.0f});
  // The limits treat the two ends separately; PickUpsData::Check makes sure valueMin does not pass
  // valueMax.
  v.Field("valueMin", ValueMin, kRequired, {0.0f, 100000.0f});
  v.Field("valueMax", ValueMax, kRequired, {0.0f, 100000.0f});
  v.Field("textRise", TextRise, kRequired, {0.0f, 100.0f});
  v.Field("textLife", TextLife, kRequired, {0.01f, 60.0f});
  v.Field("counterPool", CounterPool, kRequired, {1.0f, 200.0f});
  v.Field("counterClip", CounterClip, kRequired, {0.01f, 60.0f});
}

void PickUpsData::Fields(FieldVisitor& v) {
  v.Note(
      "Coin stacks and chests, laid ahead of the gunship every interval seconds (a range) and gone after "
      "lifetime seconds; and the loot coins that float over the road every loot.spacing units.");
  v.Field("ahead", Ahead, kRequired, {1.0f, 1000.0f});
  v.Field("interval", Interval, kRequired, {0.1f, 600.0f});
  v.Field("lifetime", Lifetime, kRequired, {0.1f, 600.0f});
  v.Field("coinValue", CoinValue, kRequired, {0.0f, 100000.0f});
  v.Field("coinLanes", CoinLanes, kRequired, {0.0f, kRoadHalfWidth});
  v.Field("chestValue", ChestValue, kRequired, {0.0f, 100000.0f});
  v.Record("loot", Loot, kRequired);
}

void PickUpsData::Check(DataProblems& problems) {
  CheckRange(Interval, "interval", problems);
  CheckRange(Loot.ValueMin, Loot.ValueMax, "loot.valueMax", problems);
}

// The roadside.

void RoadsideData::Turrets::Fields(FieldVisitor& v) {
  v.Field("first", First, kRequired, kNotNegative);
  // Following the note in RoadsideData::Fields, a first of 40 and a spacing of 60 mean road
  // distances 40, 100, 160 and so on. At least 1, since a spacing of 0 would put them all in one
  // spot.
  v.Field("spacing", Spacing, kRequired, {1.0f, 1.0e6f});
  v.Field("shotDelay", ShotDelay, kRequired, {0.01f, 60.0f});
  v.Field("rotateSpeed", RotateSpeed, kRequired, {0.0f, 1000.0f});
  v.Field("zone", Zone, kRequired, {0.0f, 500.0f});
  v.Field("bulletSpeed", BulletSpeed, kRequired, kPositive);
}

void RoadsideData::Crushers::Fields(FieldVisitor& v) {
  v.Field("first", First, kRequired, kNotNegative);
  v.Field("spacing", Spacing, kRequired, {1.0f, 1.0e6f});
  v.Field("lane", Lane, kRequired, {0.0f, kRoadHalfWidth});
}

void RoadsideData::Arches::Fields(FieldVisitor& v) {
  v.Field("first", First, kRequired, kNotNegative);
  v.Field("spacing", Spacing, kRequired, {1.0f, 1.0e6f});
  v.Field("sink", Sink, kRequired, {0.0f, 100.0f});
}

void RoadsideData::SceneryData::Fields(FieldVisitor& v) {
  v.Field("segments", Segments, kRequired, {1.0f, 1000.0f});
  // The counts may be 0, so setting both the least and the most to 0 is accepted as a way to ask
  // for no trees.
  v.Field("treesMin", TreesMin, kRequired, {0.0f, 10000.0f});
  v.Field("treesMax", TreesMax, kRequired, {0.0f, 10000.0f});
  v.Field("rocksMin", RocksMin, kRequired, {0.0f, 10000.0f});
  v.Field("rocksMax", RocksMax, kRequired, {0.0f, 10000.0f});
  v.Field("treeScale", TreeScale, kRequired, {0.01f, 100.0f});
  v.Field("rockScale", RockScale, kRequired, {0.01f, 100.0f});
  v.Field("treeArea", TreeArea, kRequired, {0.0f, 1000.0f});
  v.Field("rockArea", RockArea, kRequired, {0.0f, 1000.0f});
}

void RoadsideData::Fields(FieldVisitor& v) {
  v.Note(
      "Turrets, crushers and arches by the road: the first at road distance first, then every spacing. "
      "Scenery: between the least and the most copies a segment, scaled within the scale range, as far "
      "from the road's middle as the area allows.");
  v.Record("turrets", Turret, kRequired);
  v.Record("crushers", Crusher, kRequired);
  v.Record("arches", Arch, kRequired);
  v.Record("scenery", Scenery, kRequired);
}

// Counts are kept as two keys and compared through the key of the larger; scales and areas are
// pairs under one key.
void RoadsideData::Check(DataProblems& problems) {
  CheckRange(Scenery.TreesMin, Scenery.TreesMax, "scenery.treesMax", problems);
  CheckRange(Scenery.RocksMin, Scenery.RocksMax, "scenery.rocksMax", problems);
  CheckRange(Scenery.TreeScale, "scenery.treeScale", problems);
  CheckRange(Scenery.RockScale, "scenery.rockScale", problems);
  CheckRange(Scenery.TreeArea, "scenery.treeArea", problems);
  CheckRange(Scenery.RockArea, "scenery.rockArea", problems);
}

// The ride.

void RideData::Fields(FieldVisitor& v) {
  v.Note(
      "The ridden biker: its speed, health and the damage a row does, the drag steering and the camera, "
      "which follows cameraFollow of the rider's sideways travel (0 to 1). "
      "A ride starts at rideSpeed and grows with the distance ridden: speedPer100 faster for every 100 "
      "units, up to maxSpeed, and its rows rowDensityPer100 closer together (rows per unit of road, as a "
      "share of the start's) for every 100 units, up to maxRowDensity times the start's.");
  v.Field("rideSpeed", RideSpeed, kRequired, {0.1f, 200.0f});
  v.Field("speedPer100", SpeedPer100, kRequired, {0.0f, 200.0f});
  v.Field("maxSpeed", MaxSpeed, kRequired, {0.1f, 200.0f});
  v.Field("rowDensityPer100", RowDensityPer100, kRequired, {0.0f, 100.0f});
  // A multiple of the density at the start, so it begins at 1: anything lower would put the cap
  // beneath the value the ride starts from.
  v.Field("maxRowDensity", MaxRowDensity, kRequired, {1.0f, 100.0f});
  v.Field("maxHp", MaxHp, kRequired, {1.0f, 100000.0f});
  v.Field("damagePerCollision", DamagePerCollision, kRequired, {0.0f, 100000.0f});
  v.Field("shakeStrength", ShakeStrength, kRequired, {0.0f, 90.0f});
  v.Field("speedPsAhead", SpeedPsAhead, kRequired, {0.0f, 1000.0f});
  v.Field("dragSpeed", DragSpeed, kRequired, {0.0f, 100.0f});
  v.Field("mapWidth", MapWidth, kRequired, {0.1f, 100.0f});
  v.Field("lagSpeed", LagSpeed, kRequired, {0.0f, 1000.0f});
  v.Field("cameraPosition", CameraPosition, kRequired, {-100.0f, 100.0f});
  v.Field("cameraEuler", CameraEuler, kRequired, kDegrees);
  v.Field("cameraFollow", CameraFollow, kOptional, {0.0f, 1.0f});
}

// The speed cap may equal the starting speed, which makes a ride that never gets faster. Row
// density needs no such test, because the lower limit on its cap already sees to it.
void RideData::Check(DataProblems& problems) {
  if (MaxSpeed < RideSpeed) {
    problems.push_back({"maxSpeed", Num(MaxSpeed) + " is below the start's rideSpeed, " + Num(RideSpeed)});
  }
}

// Difficulty.

void DifficultyData::Fields(FieldVisitor& v) {
  v.Note(
      "How hard a stage is, by the stored level: a level between two rows plays values in between, one "
      "past the last row plays the last row, and level 0 or below plays as level 1. Bikers at the start "
      "and at once, seconds between bikers from behind, their speed, health and ram damage, seconds "
      "between rows, how many row kinds are laid (in the order of rows.json), turrets and crushers on "
      "the whole loop of road (0: the spacing in roadside.json), and one pickup in chestEvery a chest. "
      "Each location (in play order, by the stored location) plays its own stage over that: length "
      "times the stage's seconds of the car's travel to the bunker (levelTime in stage.json), rowSpacing times the "
      "seconds between rows, its rows "
      "(names from rows.json, each with a weight; the level's row kinds count takes the first of them), "
      "bikerSpeed and bikerHealth times the level's, and the share of the roadside turrets and crushers "
      "that stand.");
  v.Records("levels", Levels, kRequired);
  v.Records("locations", Locations, kRequired);
}

// Sees only this file's own data. The row names of a location are therefore not matched with
// rows.json here; the test is just that each location has some.
void DifficultyData::Check(DataProblems& problems) {
  if (Levels.empty()) problems.push_back({"levels", "needs at least one level"});
  for (size_t i = 0; i < Levels.size(); ++i) {
    const std::string at = "levels[" + std::to_string(i) + "]";
    // Levels must rise strictly, because values are blended between neighbouring rows and two rows
    // at one level would leave no distance to blend over. Testing each row against the one before
    // it is enough to put the whole table in order: 1, 5, 5 is reported at levels[2].
    if (i > 0 && Levels[i].Level <= Levels[i - 1].Level) {
      problems.push_back({at + ".level", std::to_string(Levels[i].Level) + " should be above the level before it, " +
                                             std::to_string(Levels[i - 1].Level)});
    }
    const Difficulty& d = Levels[i].Values;
    // The two ends are separate fields of Difficulty, so they are put together as a pair to use
    // the range form of the check, and the problem is shown at the larger one.
    CheckRange({d.RowIntervalMin, d.RowIntervalMax}, at + ".rowIntervalMax", problems);
  }
  if (Locations.empty()) problems.push_back({"locations", "needs at least one location"});
  for (size_t i = 0; i < Locations.size(); ++i) {
    if (Locations[i].Rows.empty())
      problems.push_back({"locations[" + std::to_string(i) + "].rows", "needs at least one row"});
  }
}

// Locations.

namespace {
constexpr std::string_view kCarKits[] = {"armoured", "desert", "snow"};
// Goes beyond 1 because a tint may brighten the road as well as darken it; the built-in ones reach
// 1.2.
constexpr Limits kTint{0.0f, 4.0f};
}  // namespace

void LocationLook::Fields(FieldVisitor& v) {
  v.Field("fog", Fog, kRequired);
  v.Field("asphaltTint", AsphaltTint, kRequired, kTint);
  v.Field("sky", Sky, kRequired);
}

void LocationTheme::Fields(FieldVisitor& v) {
  v.Field("name", Name, kRequired);
  v.Field("carBody", CarBody, kRequired);
  v.Field("carCabin", CarCabin, kRequired);
  v.Choice("carKit", Kit, kCarKits, kRequired);
  v.Field("bike", Bike, kRequired);
  v.Field("ground", Ground, kRequired);
  v.Field("trunk", Trunk, kRequired);
  v.Field("crown", Crown, kRequired);
  v.Field("rock", Rock, kRequired);
  v.Field("cacti", Cacti, kRequired);
  v.Records("looks", Looks, kRequired);
  v.Records("road", Road, kRequired);
}

// Each road is one group of pieces repeated so that the turns add up to 360 degrees: fields 12
// times 70 - 40 = 30, desert 4 times 90 (its doglegs cancel out), snow 4 times 90 (its hairpins
// cancel out). Repeating an identical group in this way also brings the loop back to its start, so
// a change to one repeat has to be made in all of them. A bend's radius is its length over its
// angle in radians: the snow hairpin's 120 over 3.14 is about 38, above the least of 25.
std::vector<LocationTheme> LocationsData::BuiltInLocations() {
  using engine::Color;
  // The values are matched to the members of LocationTheme by position. Several colours stand in a
  // row, so two that change places still compile and simply paint the wrong thing; a new member
  // needs its value at the same place in all three entries. Each look is its fog, its asphalt tint
  // and its sky, in that order.
  return {
      {"Fields",
       Color(0.22f, 0.36f, 0.24f, 1),
       Color(0.16f, 0.26f, 0.18f, 1),
       CarKit::Armoured,
       Color(0.72f, 0.14f, 0.10f, 1),
       Color(0.55f, 0.62f, 0.32f, 1),
       Color(0.40f, 0.28f, 0.18f, 1),
       Color(0.25f, 0.45f, 0.20f, 1),
       Color(0.52f, 0.50f, 0.47f, 1),
       false,
       {{Color(0.62f, 0.74f, 0.86f, 1), Color(1.0f, 1.0f, 1.0f, 1), Color(0.30f, 0.50f, 0.82f, 1)},     // clear morning
        {Color(0.86f, 0.68f, 0.52f, 1), Color(1.05f, 0.95f, 0.88f, 1), Color(0.42f, 0.44f, 0.68f, 1)},  // harvest dusk
        {Color(0.58f, 0.62f, 0.66f, 1), Color(0.9f, 0.92f, 0.95f, 1), Color(0.40f, 0.45f, 0.53f, 1)}},  // rain grey
       // Gentle sweeping bends, one way and back, all round the fields.
       {{200, 70}, {200, -40}, {200, 70}, {200, -40}, {200, 70}, {200, -40}, {200, 70}, {200, -40},
        {200, 70}, {200, -40}, {200, 70}, {200, -40}, {200, 70}, {200, -40}, {200, 70}, {200, -40},
        {200, 70}, {200, -40}, {200, 70}, {200, -40}, {200, 70}, {200, -40}, {200, 70}, {200, -40}}},
      {"Desert",
       Color(0.66f, 0.54f, 0.34f, 1),
       Color(0.50f, 0.40f, 0.26f, 1),
       CarKit::Desert,
       Color(0.45f, 0.20f, 0.62f, 1),
       Color(0.82f, 0.70f, 0.48f, 1),
       Color(0.24f, 0.46f, 0.24f, 1),
       Color(0.30f, 0.52f, 0.26f, 1),
       Color(0.72f, 0.52f, 0.36f, 1),
       true,
       {{Color(0.90f, 0.80f, 0.60f, 1), Color(1.15f, 1.05f, 0.88f, 1), Color(0.36f, 0.58f, 0.85f, 1)},  // noon haze
        {Color(0.92f, 0.60f, 0.42f, 1), Color(1.2f, 0.95f, 0.8f, 1), Color(0.44f, 0.36f, 0.60f, 1)},    // red sunset
        {Color(0.78f, 0.72f, 0.60f, 1), Color(1.05f, 1.0f, 0.9f, 1), Color(0.52f, 0.60f, 0.70f, 1)}},   // dust storm
       // Long straights, each broken by a sharp dogleg, and sharp corners between them.
       {{400, 0}, {50, 60},  {80, 0},  {50, -60}, {300, 0}, {80, 90},  {400, 0}, {50, 60},
        {80, 0},  {50, -60}, {300, 0}, {80, 90},  {400, 0}, {50, 60},  {80, 0},  {50, -60},
        {300, 0}, {80, 90},  {400, 0}, {50, 60},  {80, 0},  {50, -60}, {300, 0}, {80, 90}}},
      {"Snow",
       Color(0.82f, 0.84f, 0.88f, 1),
       Color(0.40f, 0.44f, 0.52f, 1),
       CarKit::Snow,
       Color(0.12f, 0.30f, 0.70f, 1),
       Color(0.90f, 0.92f, 0.96f, 1),
       Color(0.32f, 0.24f, 0.20f, 1),
       Color(0.92f, 0.95f, 0.98f, 1),
       Color(0.56f, 0.60f, 0.68f, 1),
       false,
       {{Color(0.82f, 0.88f, 0.94f, 1), Color(0.92f, 0.96f, 1.08f, 1), Color(0.42f, 0.60f, 0.86f, 1)},  // bright frost
        {Color(0.50f, 0.58f, 0.72f, 1), Color(0.8f, 0.86f, 1.0f, 1), Color(0.20f, 0.28f, 0.48f, 1)},    // blue evening
        {Color(0.92f, 0.93f, 0.95f, 1), Color(1.05f, 1.05f, 1.1f, 1), Color(0.66f, 0.72f, 0.80f, 1)}},  // whiteout
       // Tight switchbacks down each slope, hairpin after hairpin, and a corner between slopes.
       {{120, 180}, {60, 0}, {120, -180}, {60, 0}, {120, 180}, {60, 0}, {120, -180}, {60, 0}, {60, 90}, {150, 0},
        {120, 180}, {60, 0}, {120, -180}, {60, 0}, {120, 180}, {60, 0}, {120, -180}, {60, 0}, {60, 90}, {150, 0},
        {120, 180}, {60, 0}, {120, -180}, {60, 0}, {120, 180}, {60, 0}, {120, -180}, {60, 0}, {60, 90}, {150, 0},
        {120, 180}, {60, 0}, {120, -180}, {60, 0}, {120, 180}, {60, 0}, {120, -180}, {60, 0}, {60, 90}, {150, 0}}},
  };
}

void LocationsData::Fields(FieldVisitor& v) {
  v.Note(
      "The locations in the order they are played, three stages each. Colours are [red, green, blue] "
      "from 0 to 1; carKit is armoured, desert or snow; cacti grows cacti instead of trees. A location's "
      "looks (the fog, which is also the sky at the horizon, a tint of the road, which may pass 1, and the sky "
      "overhead) follow each other from run to run. Its road is "
      "a loop of pieces laid one after another from the start: each so many units long, turning so many "
      "degrees along them (0 a straight, a positive turn to the right), no bend tighter than a radius of 25, "
      "360 degrees in all, back to where it starts.");
  v.Records("locations", Locations, kRequired);
}

// The shape of each road is judged by RoadProblems, which is given the path to put in front of its
// messages, such as locations[2].road.
void LocationsData::Check(DataProblems& problems) {
  if (Locations.empty()) problems.push_back({"locations", "should hold at least one location"});
  std::set<std::string> names;
  for (size_t i = 0; i < Locations.size(); ++i) {
    const std::string at = "locations[" + std::to_string(i) + "]";
    if (Locations[i].Name.empty()) problems.push_back({at + ".name", "should not be empty"});
    if (!Locations[i].Name.empty() && !names.insert(Locations[i].Name).second) {
      problems.push_back({at + ".name", "\"" + Locations[i].Name + "\" names another location too"});
    }
    if (Locations[i].Looks.empty()) problems.push_back({at + ".looks", "should hold at least one look"});
    // The problems are moved, not copied, into the list, as nothing reads the returned ones again.
    for (engine::DataProblem& p : RoadProblems(Locations[i].Road, at + ".road")) problems.push_back(std::move(p));
  }
}

// Sounds (the built-in clips are in SoundTable.cpp).

namespace {
// The words a voice's shape may take; the note in SoundsData::Fields repeats them and has to be
// kept in step.
constexpr std::string_view kShapes[] = {"sine", "square", "triangle", "saw", "noise"};
constexpr Limits kHz{0.0f, 24000.0f};
constexpr Limits kSoundSeconds{0.0f, 30.0f};
}  // namespace

void SoundVoice::Fields(FieldVisitor& v) {
  v.Choice("shape", Shape, kShapes, kRequired);
  v.Field("hz", Hz, kRequired, kHz);
  v.Field("endHz", EndHz, kOptional, kHz);
  v.Field("start", Start, kRequired, kSoundSeconds);
  v.Field("length", Length, kRequired, kSoundSeconds);
  v.Field("attack", Attack, kOptional, kSoundSeconds);
  v.Field("decay", Decay, kOptional, kSoundSeconds);
  v.Field("volume", Volume, kRequired, {0.0f, 4.0f});
  v.Field("lowPassHz", LowPassHz, kOptional, kHz);
}

void SoundClip::Fields(FieldVisitor& v) {
  v.Field("name", Name, kRequired);
  v.Field("seconds", Seconds, kRequired, {0.01f, 30.0f});
  v.Field("noiseSeed", NoiseSeed, kOptional, {1.0f, 2147483647.0f});
  v.Field("peak", Peak, kRequired, {0.01f, 1.0f});
  v.Records("voices", Voices, kRequired);
}

void SoundsData::MusicData::Fields(FieldVisitor& v) {
  v.Field("menuBeatsPerMinute", MenuBeatsPerMinute, kRequired, {40.0f, 240.0f});
  v.Field("runBeatsPerMinute", RunBeatsPerMinute, kRequired, {40.0f, 240.0f});
  // Two octaves either way, at 12 semitones an octave.
  v.Field("roots", Roots, kRequired, {-24.0f, 24.0f});
  // A value such as 3.5 is within these limits, and it is the whole-number test in
  // SoundsData::Check that turns it down, leaving just 3 and 4.
  v.Field("thirds", Thirds, kRequired, {3.0f, 4.0f});
}

void SoundsData::Fields(FieldVisitor& v) {
  v.Note(
      "Every sound the game plays, by the name it asks for, mixed from voices: a shape (sine, square, "
      "triangle, saw or noise) at hz, gliding to endHz, from start for length seconds, rising over attack "
      "and falling by decay (seconds to 1/e), through a lowPassHz filter. The music's tunes are written in "
      "code; here are their tempos and the four bars' chords (roots in semitones from A4; thirds 3 for "
      "minor, 4 for major).");
  v.Records("clips", Clips, kRequired);
  v.Record("music", Music, kRequired);
}

// Looks through the clips in order and gives null for an unknown name, so callers must test the
// result. The pointer leads into Clips: it is good only while that list is unchanged, and a reload
// of the game's data replaces the list.
const SoundClip* SoundsData::Find(std::string_view name) const {
  for (const SoundClip& clip : Clips) {
    if (clip.Name == name) return &clip;
  }
  return nullptr;
}

// Holds the file to exactly the sounds in kNames: no unknown name, none twice, none missing. A
// misspelt clip therefore brings two messages, one for the name the game does not play and one for
// the name that is now absent.
void SoundsData::Check(DataProblems& problems) {
  // All the known names in one line, joined once before the loop for use in every "not a sound"
  // message.
  std::string names;
  for (std::string_view name : kNames) names += (names.empty() ? "" : ", ") + std::string(name);
  std::set<std::string> seen;
  for (size_t i = 0; i < Clips.size(); ++i) {
    const std::string at = "clips[" + std::to_string(i) + "].name";
    const std::string& name = Clips[i].Name;
    if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames)) {
      std::string message = "\"" + name + "\" is not a sound the game plays (it plays ";
      message.append(names).append(")");
      problems.push_back({at, std::move(message)});
    } else if (!seen.insert(name).second) {
      problems.push_back({at, "\"" + name + "\" is in the file twice"});
    }
  }
  // Only known names were put into `seen`, so whatever kNames holds beyond it has no clip in the
  // file.
  for (std::string_view name : kNames) {
    if (!seen.count(std::string(name))) problems.push_back({"clips", "has no \"" + std::string(name) + "\""});
  }
  // Both lists follow the same rules, so one loop serves them, and its word picks the list as well
  // as the path shown in the message.
  for (const char* bars : {"roots", "thirds"}) {
    const std::vector<float>& list = std::string_view(bars) == "roots" ? Music.Roots : Music.Thirds;
    // A wrong count does not end the test: the numbers that are there are still looked at below,
    // so one load shows everything to be put right.
    if (list.size() != 4) {
      problems.push_back(
          {std::string("music.") + bars, "should hold four numbers, one a bar, not " + std::to_string(list.size())});
    }
    for (size_t i = 0; i < list.size(); ++i) {
      // An exact comparison is fine here, since whole numbers this small are held exactly in a
      // float.
      if (list[i] != std::round(list[i])) {
        problems.push_back({std::string("music.") + bars + "[" + std::to_string(i) + "]",
                            Num(list[i]) + " should be a whole number of semitones"});
      }
    }
  }
}

// The panels and the display.

void UiData::PanelsData::Fields(FieldVisitor& v) {
  v.Field("shade", Shade, kRequired);
  v.Field("text", Text, kRequired);
  v.Field("lost", Lost, kRequired);
  v.Field("won", Won, kRequired);
  v.Field("coin", Coin, kRequired);
  v.Field("buttonFace", ButtonFace, kRequired);
  v.Field("buttonText", ButtonText, kRequired);
  v.Field("secondFace", SecondFace, kRequired);
  v.Field("markerBack", MarkerBack, kRequired);
  v.Field("markerCurrent", MarkerCurrent, kRequired);
  v.Field("markerDone", MarkerDone, kRequired);
  v.Field("mute", Mute, kRequired);
  v.Field("faint", Faint, kRequired);
  v.Field("next", Next, kRequired);
}

// The bubble's least time of 1 second leaves it 0.15 to hold, after 0.25 to pop in and 0.6 to
// fade.
void UiData::HudData::Fields(FieldVisitor& v) {
  // One bound for both directions, taken from the screen's longer side of 960; it is not a promise
  // that a place across the 540 width is in view.
  constexpr Limits kCanvas{-960.0f, 960.0f};
  v.Field("back", Back, kRequired);
  v.Field("text", Text, kRequired);
  v.Field("empty", Empty, kRequired);
  v.Field("half", Half, kRequired);
  v.Field("full", Full, kRequired);
  v.Field("coin", Coin, kRequired);
  v.Field("round", Round, kRequired);
  v.Field("spent", Spent, kRequired);
  v.Field("bubble", Bubble, kRequired);
  v.Field("bubbleText", BubbleText, kRequired);
  v.Field("barAt", BarAt, kRequired, kCanvas);
  v.Field("barSize", BarSize, kRequired, {1.0f, 960.0f});
  v.Field("bubbleAt", BubbleAt, kRequired, kCanvas);
  // It takes a quarter second to pop in and 0.6 to fade, and holds between.
  v.Field("bubbleSeconds", BubbleSeconds, kRequired, {1.0f, 60.0f});
  v.Field("rounds", Rounds, kRequired, {1.0f, 30.0f});
}

void UiData::Fields(FieldVisitor& v) {
  v.Note(
      "The panels between runs and the display over the stage. Colours are [red, green, blue] or [red, "
      "green, blue, alpha] from 0 to 1; places and sizes are in units of a 540 x 960 screen, barAt and "
      "bubbleAt from its top centre.");
  v.Record("panels", Panels, kRequired);
  v.Record("hud", Hud, kRequired);
}

// Nothing to test beyond each field's own limits, but LoadSubject calls Check on every subject, so
// the method has to exist.
void UiData::Check(DataProblems&) {}

// Loading.

namespace {

// Loads one subject, all or nothing. Subject needs a kFile name, a Check method and fields the
// reader can fill. On success `out` is replaced; on any problem it keeps what the caller put
// there, and a single warning is added however many problems were found.
template <class Subject>
void LoadSubject(const std::function<engine::DataFiles::File(std::string_view)>& read, Subject& out,
                 std::vector<std::string>& warnings) {
  const engine::DataFiles::File file = read(Subject::kFile);
  DataProblems problems;
  // Filled apart from `out`, so a record that was read halfway before a problem turned up never
  // reaches the game.
  Subject loaded;
  if (!file.Found) {
    // A file that cannot be found counts as a problem too, so its built-in values come with a
    // warning. The path is empty because the problem belongs to the file as a whole.
    problems.push_back({"", file.Error});
  } else {
    nlohmann::json json;
    if (DataReader::Parse(file.Text, json, problems)) {
      DataReader::ReadRecord(json, loaded, problems);
      // Skipped when reading already found problems: rules across fields would be judging values
      // that were never properly read, and would add misleading messages to the real ones.
      if (problems.empty()) loaded.Check(problems);
    }
  }
  // One wrong number is enough to set the whole file aside; the good values in it are not mixed
  // with built-in ones.
  if (problems.empty()) {
    out = std::move(loaded);
    return;
  }
  // A lone problem is told on one line with its path. Several get a heading with their count and
  // then a line each.
  std::string warning;
  if (problems.size() == 1) {
    warning = DataReader::Message(file.Shown, problems[0]) + " (its built-in values are used instead)";
  } else {
    warning =
        file.Shown + " has " + std::to_string(problems.size()) + " problems (its built-in values are used instead):";
    for (const engine::DataProblem& p : problems) warning += "\n  " + DataReader::Message(file.Shown, p);
  }
  warnings.push_back(std::move(warning));
}

// Built on the first call, so it is ready even for code that runs before main. Until a load it
// holds the built-in values. The reference can be written through, which is why it stays in this
// unnamed namespace while Data() hands out a const one.
GameData& Current() {
  static GameData data;
  return data;
}

// Whether the files have been read yet: the first use reads them, and so does a reload that
// comes first (a balance run's --data), once.
bool& Read() {
  static bool read = false;
  return read;
}

int& Generation() {
  static int generation = 0;
  return generation;
}

}  // namespace

// Starts from the built-in values and lets each file replace its own part, without touching the
// shared set. The reader is passed in, so the text can come from somewhere other than
// DataFiles::Read. Warnings are added in the order of the calls, after any already in the list. A
// new subject needs a line here and one in DataFileTexts.
GameData LoadGameData(const std::function<engine::DataFiles::File(std::string_view)>& read,
                      std::vector<std::string>& warnings) {
  GameData data;
  LoadSubject(read, data.Rows, warnings);
  LoadSubject(read, data.Stage, warnings);
  LoadSubject(read, data.PickUps, warnings);
  LoadSubject(read, data.Roadside, warnings);
  LoadSubject(read, data.Ride, warnings);
  LoadSubject(read, data.Locations, warnings);
  LoadSubject(read, data.Sounds, warnings);
  LoadSubject(read, data.Ui, warnings);
  LoadSubject(read, data.Difficulty, warnings);
  LoadSubject(read, data.Paints, warnings);
  return data;
}

// Gives the shared set, reading the files first if nothing has yet. A reload writes into the same
// object, so the reference stays good while the values behind it change; pointers into its lists
// do not outlive a reload.
const GameData& Data() {
  if (!Read()) ReloadData();
  return Current();
}

// Builds each subject again from its built-in values, not from those in use, so a file that has
// gone bad since the last load falls back to the built-in ones. Nothing that runs during the first
// load may call Data(): the flag is still unset then, and the load would start again inside
// itself.
std::vector<std::string> ReloadData() {
  std::vector<std::string> warnings;
  // Loaded in full before the shared set is touched, so the change from old to new happens in the
  // one assignment that follows.
  GameData loaded = LoadGameData(engine::DataFiles::Read, warnings);
  Current() = std::move(loaded);
  Read() = true;
  // Raised on every reload, with or without warnings, so code that keeps something made from the
  // data can compare numbers and see that it is out of date.
  ++Generation();
  for (const std::string& w : warnings) engine::Log::Warning(w);
  return warnings;
}

// Does not load anything itself: it is 0 until the first Data() or ReloadData(), and 1 after it.
int DataGeneration() { return Generation(); }

// Works from a freshly made GameData, so the result is the same whatever files were loaded before.
std::vector<std::pair<std::string, std::string>> BuiltInDataFiles() { return DataFileTexts(GameData{}); }

// Takes its own copy because Fields, the one method used for both reading and writing, is not
// const and so needs an object it could change.
std::vector<std::pair<std::string, std::string>> DataFileTexts(GameData data) {
  std::vector<std::pair<std::string, std::string>> files;
  // Pairs a file's name with its laid-out text. An ordered_json keeps its keys in the order they
  // were added, where the plain json type would sort them by name.
  auto add = [&files](std::string_view name, const nlohmann::ordered_json& json) {
    files.emplace_back(std::string(name), DataReader::Layout(json));
  };
  // The counterpart of LoadGameData: each subject is written under the same kFile name it is read
  // from, so the texts can be loaded again.
  add(RowsData::kFile, DataReader::WriteRecord(data.Rows));
  add(StageData::kFile, DataReader::WriteRecord(data.Stage));
  add(PickUpsData::kFile, DataReader::WriteRecord(data.PickUps));
  add(RoadsideData::kFile, DataReader::WriteRecord(data.Roadside));
  add(RideData::kFile, DataReader::WriteRecord(data.Ride));
  add(LocationsData::kFile, DataReader::WriteRecord(data.Locations));
  add(SoundsData::kFile, DataReader::WriteRecord(data.Sounds));
  add(UiData::kFile, DataReader::WriteRecord(data.Ui));
  add(DifficultyData::kFile, DataReader::WriteRecord(data.Difficulty));
  add(PaintsData::kFile, DataReader::WriteRecord(data.Paints));
  return files;
}

}  // namespace content
