/*
 * Holds the list of paints, describes its fields to a visitor for data files and checks the rules
 * the list has to keep. A PaintsData starts with the built-in paints, and Check reports problems
 * without changing anything. The order of the list carries meaning: the first paint of a group
 * counts as its stock paint, and a later price is compared with the one before it in the same
 * group. Group and Find scan the list and return pointers into it, which stay good until the
 * vector is changed.
 */
#include "content/PaintsData.h"

#include <map>
#include <set>

namespace content {

using engine::Color;
using engine::kRequired;
using engine::Limits;

namespace {
// Rules out negative prices. The upper bound fits the int32_t that holds a price, whose largest
// value is about 2.147e9.
constexpr Limits kPrice{0.0f, 1.0e9f};
}

void Paint::Fields(engine::FieldVisitor& v) {
  v.Field("id", Id, kRequired);
  v.Field("name", Name, kRequired);
  v.Field("group", Group, kRequired);
  v.Field("price", Price, kRequired, kPrice);
  v.Field("main", Main, kRequired);
  v.Field("trim", Trim, kRequired);
}

// These rows follow the rules of Check: a group opens with a price of 0 and then rises, as in 0,
// 50, 300, 700, 1400 for Fields. A paint added here needs a new id and a place in its group that
// fits its price.
std::vector<Paint> PaintsData::BuiltInPaints() {
  auto c = [](float r, float g, float b) { return Color(r, g, b, 1.0f); };
  return {
      {"fields-stock", "OLIVE DRAB", "Fields", 0, c(0.22f, 0.36f, 0.24f), c(0.16f, 0.26f, 0.18f)},
      {"fields-harvest", "HARVEST GOLD", "Fields", 50, c(0.82f, 0.64f, 0.18f), c(0.42f, 0.3f, 0.12f)},
      {"fields-barn", "BARN RED", "Fields", 300, c(0.62f, 0.14f, 0.1f), c(0.9f, 0.88f, 0.82f)},
      {"fields-tractor", "TRACTOR BLUE", "Fields", 700, c(0.14f, 0.32f, 0.7f), c(0.95f, 0.8f, 0.1f)},
      {"fields-chrome", "POLISHED CHROME", "Fields", 1400, c(0.86f, 0.88f, 0.92f), c(0.12f, 0.12f, 0.14f)},
      {"desert-stock", "SAND", "Desert", 0, c(0.66f, 0.54f, 0.34f), c(0.5f, 0.4f, 0.26f)},
      {"desert-rust", "RUST BUCKET", "Desert", 55, c(0.56f, 0.26f, 0.12f), c(0.32f, 0.2f, 0.14f)},
      {"desert-cactus", "CACTUS GREEN", "Desert", 330, c(0.3f, 0.52f, 0.26f), c(0.86f, 0.76f, 0.5f)},
      {"desert-sunset", "SUNSET PINK", "Desert", 750, c(0.92f, 0.46f, 0.5f), c(0.38f, 0.16f, 0.36f)},
      {"desert-gold", "DESERT GOLD", "Desert", 1450, c(0.96f, 0.78f, 0.2f), c(0.2f, 0.16f, 0.1f)},
      {"snow-stock", "ARCTIC WHITE", "Snow", 0, c(0.82f, 0.84f, 0.88f), c(0.4f, 0.44f, 0.52f)},
      {"snow-rescue", "RESCUE ORANGE", "Snow", 60, c(0.95f, 0.42f, 0.1f), c(0.9f, 0.9f, 0.92f)},
      {"snow-glacier", "GLACIER BLUE", "Snow", 360, c(0.4f, 0.66f, 0.9f), c(0.9f, 0.95f, 1.0f)},
      {"snow-night", "POLAR NIGHT", "Snow", 800, c(0.1f, 0.12f, 0.2f), c(0.3f, 0.9f, 0.8f)},
      {"snow-aurora", "AURORA", "Snow", 1500, c(0.46f, 0.2f, 0.72f), c(0.3f, 0.95f, 0.55f)},
      {"gunship-stock", "GUNMETAL", "gunship", 0, c(0.3f, 0.32f, 0.35f), c(1.0f, 0.92f, 0.6f)},
      {"gunship-jungle", "JUNGLE", "gunship", 50, c(0.24f, 0.36f, 0.2f), c(0.6f, 1.0f, 0.4f)},
      {"gunship-ice", "ICE", "gunship", 320, c(0.8f, 0.9f, 0.98f), c(0.45f, 0.85f, 1.0f)},
      {"gunship-hornet", "HORNET", "gunship", 720, c(0.95f, 0.78f, 0.1f), c(1.0f, 0.3f, 0.15f)},
      {"gunship-phantom", "PHANTOM", "gunship", 1400, c(0.1f, 0.1f, 0.12f), c(0.85f, 0.35f, 1.0f)},
      {"bike-stock", "SUNBURST", "bike", 0, c(0.95f, 0.62f, 0.12f), c(0.95f, 0.62f, 0.12f)},
      {"bike-mint", "MINT", "bike", 40, c(0.5f, 0.9f, 0.7f), c(0.95f, 0.95f, 0.95f)},
      {"bike-police", "POLICE", "bike", 250, c(0.95f, 0.95f, 0.98f), c(0.1f, 0.2f, 0.6f)},
      {"bike-racing", "RACING RED", "bike", 600, c(0.86f, 0.1f, 0.1f), c(0.98f, 0.98f, 0.98f)},
      {"bike-ghost", "GHOST RIDER", "bike", 1300, c(0.12f, 0.12f, 0.14f), c(1.0f, 0.45f, 0.1f)},
  };
}

// Names are compared exactly, capitals included: "Fields" finds the first five built-in paints and
// "fields" finds none.
std::vector<const Paint*> PaintsData::Group(std::string_view group) const {
  std::vector<const Paint*> out;
  for (const Paint& p : Paints) {
    if (p.Group == group) out.push_back(&p);
  }
  return out;
}

// Returns null for an unknown id, which can happen with an id that was stored before the list
// changed, so callers have to test the result.
const Paint* PaintsData::Find(std::string_view id) const {
  for (const Paint& p : Paints) {
    if (p.Id == id) return &p;
  }
  return nullptr;
}

void PaintsData::Fields(engine::FieldVisitor& v) {
  v.Note(
      "The garage's paint jobs. group is a location's name (the convoy car there), gunship (the gun and its "
      "tracers) or bike (the ride's bike). A group's first paint is its stock paint, free and worn from the "
      "start; the prices after it rise. main paints the car's body, the gun and the bike's frame; trim the "
      "car's cabin, the tracers and the bike's tank. Colours are [red, green, blue] from 0 to 1; an id is "
      "kept in the player's settings, so a shipped one never changes.");
  v.Records("paints", Paints, kRequired);
}

// Goes through the whole list and adds to the problems instead of stopping at the first. A problem
// is located by its index from 0, so a wrong price on the third paint is reported at
// paints[2].price.
void PaintsData::Check(std::vector<engine::DataProblem>& problems) {
  std::set<std::string> ids;
  // Keyed by group, so the paints of different groups may be mixed in the list without upsetting
  // the price check.
  std::map<std::string, int32_t> lastPrice;
  for (size_t i = 0; i < Paints.size(); ++i) {
    const Paint& p = Paints[i];
    const std::string at = "paints[" + std::to_string(i) + "]";
    if (p.Id.empty()) problems.push_back({at + ".id", "should not be empty"});
    // insert reports false when the id is already in the set, so of two equal ids the later one is
    // reported. Empty ids are left out here, as they have been reported just above and would also
    // count as duplicates of one another.
    if (!p.Id.empty() && !ids.insert(p.Id).second) {
      problems.push_back({at + ".id", "\"" + p.Id + "\" names another paint too"});
    }
    if (p.Name.empty()) problems.push_back({at + ".name", "should not be empty"});
    if (p.Group.empty()) problems.push_back({at + ".group", "should not be empty"});
    const auto last = lastPrice.find(p.Group);
    // A group not met before must open at 0, and after that a price has to be strictly higher. For
    // 0, 50, 50 the third is reported as needing to be above 50.
    if (last == lastPrice.end()) {
      if (p.Price != 0) {
        problems.push_back({at + ".price", "should be 0: the first paint of \"" + p.Group + "\" is its stock paint"});
      }
    } else if (p.Price <= last->second) {
      problems.push_back({at + ".price", "should be above " + std::to_string(last->second) +
                                             ", the price of the paint of \"" + p.Group + "\" before it"});
    }
    // Stored even when the price was reported, so the next paint is measured against its direct
    // predecessor. With 0, 300, 200, 250 only the 200 is reported, since 250 is above 200.
    lastPrice[p.Group] = p.Price;
  }
  // The loop has nothing to report for an empty list, so that case needs its own test.
  if (Paints.empty()) problems.push_back({"paints", "should hold at least one paint"});
}

}  // namespace content
