#pragma once
// What the garage has sold and what is worn, kept in the stored settings under keys of their own
// ("PaintOwned.<id>" is 1 once bought; "PaintWorn.<group>" holds the code of the worn paint's id),
// so it survives restarts. Buying takes the price out of the wallet; nothing here knows colours.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class PaintStore {
 public:
  static std::string OwnedKey(std::string_view id);
  static std::string WornKey(std::string_view group);
  // A stable number for an id (what "PaintWorn.<group>" holds): the same on every run.
  static int32_t Code(std::string_view id);

  // Bought before. A stored value other than 0 or 1 (a damaged file) counts as not bought and is
  // reported through `damaged`.
  static bool Owns(std::string_view id, bool* damaged = nullptr);
  // Takes `price` out of the wallet and keeps the paint as bought. Nothing changes, and false,
  // when it is owned already or the wallet holds less than `price`.
  static bool Buy(std::string_view id, int32_t price);
  // Keeps `id` as the worn paint of `group`.
  static void Wear(std::string_view group, std::string_view id);
  // The stored code of the worn paint of `group`, or nothing when none was chosen.
  static std::optional<int32_t> WornCode(std::string_view group);
};

}  // namespace game
