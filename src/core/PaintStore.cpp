/*
 * Maps paint ids and groups to stored settings. Ownership is a flag per id, while the worn paint
 * is kept as the hash of its id, so a caller finds it by comparing `Code` of its own ids.
 */
#include "core/PaintStore.h"

#include "core/Wallet.h"
#include "platform/services/StoredSettings.h"

namespace game {

using engine::StoredSettings;

std::string PaintStore::OwnedKey(std::string_view id) { return "PaintOwned." + std::string(id); }

std::string PaintStore::WornKey(std::string_view group) { return "PaintWorn." + std::string(group); }

int32_t PaintStore::Code(std::string_view id) {
  // FNV-1a, folded into the positive half so a code never reads as the "nothing stored" -1.
  uint32_t hash = 2166136261u;
  // The cast to an unsigned byte keeps characters above 127 from sign-extending and changing the
  // upper bits of the hash.
  for (char c : id) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int32_t>(hash & 0x7fffffffu);
}

bool PaintStore::Owns(std::string_view id, bool* damaged) {
  const int32_t stored = StoredSettings::GetInt(OwnedKey(id), 0);
  if (damaged) *damaged = stored != 0 && stored != 1;
  return stored == 1;
}

// All checks come before any write. A negative price would add coins, and the wallet stops at 0,
// so it would not itself refuse a price that is too high.
bool PaintStore::Buy(std::string_view id, int32_t price) {
  if (price < 0 || Owns(id) || Wallet::GetValue() < price) return false;
  Wallet::RemoveCoins(price);
  StoredSettings::SetInt(OwnedKey(id), 1);
  return true;
}

void PaintStore::Wear(std::string_view group, std::string_view id) { StoredSettings::SetInt(WornKey(group), Code(id)); }

std::optional<int32_t> PaintStore::WornCode(std::string_view group) {
  const std::string key = WornKey(group);
  if (!StoredSettings::HasKey(key)) return std::nullopt;
  return StoredSettings::GetInt(key, -1);
}

}  // namespace game
