/*
 * Keeps settings in a map that lives no longer than the store. Changes to a single key go through
 * AcceptKey first and leave the map untouched when it refuses; lookups skip that check.
 */
#include "platform/services/MemorySettingsStore.h"

namespace engine {

bool MemorySettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t MemorySettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void MemorySettingsStore::SetInt(std::string_view key, int32_t value) {
  if (!AcceptKey(key, "SetInt")) return;
  values_.insert_or_assign(std::string(key), value);
}

void MemorySettingsStore::DeleteKey(std::string_view key) {
  if (!AcceptKey(key, "DeleteKey")) return;
  // Deleting an absent key changes nothing.
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void MemorySettingsStore::DeleteAll() { values_.clear(); }

}  // namespace engine
