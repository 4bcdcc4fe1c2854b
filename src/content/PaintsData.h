#pragma once
// data/paints.json: the paint jobs the garage sells. Each paint belongs to a group: a location's
// name (the convoy car there), "gunship" (the gun and its tracers) or "bike" (the ride's bike).
// A group's first paint is its stock paint: free, owned from the start and worn until another
// is chosen; the prices after it rise. Cosmetic only: a paint changes colours and nothing else.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/runtime/Fields.h"
#include "platform/services/DataReader.h"

namespace content {

struct Paint {
  std::string Id;    // kept in the stored settings: never change a shipped one
  std::string Name;  // shown in the garage
  std::string Group;
  int32_t Price = 0;
  engine::Color Main;  // the car's body, the gun, the bike's frame
  engine::Color Trim;  // the car's cabin and turret, the tracers, the bike's tank and helmet
  void Fields(engine::FieldVisitor& v);
  bool operator==(const Paint&) const = default;
};

struct PaintsData {
  static constexpr std::string_view kFile = "paints.json";
  static constexpr std::string_view kGunship = "gunship";
  static constexpr std::string_view kBike = "bike";
  std::vector<Paint> Paints = BuiltInPaints();

  static std::vector<Paint> BuiltInPaints();
  // The paints of `group` in the file's order (the stock paint first); empty for an unknown group.
  std::vector<const Paint*> Group(std::string_view group) const;
  const Paint* Find(std::string_view id) const;
  void Fields(engine::FieldVisitor& v);
  void Check(std::vector<engine::DataProblem>& problems);
  bool operator==(const PaintsData&) const = default;
};

}  // namespace content
