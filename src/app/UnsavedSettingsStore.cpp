/*
 * Lays changes held in memory over a saved store that is only read. A lookup tries the changes
 * first, then the saved store unless the key was deleted or everything cleared. A null saved store
 * reads as empty.
 */
#include "app/UnsavedSettingsStore.h"

namespace app {

UnsavedSettingsStore::UnsavedSettingsStore(std::shared_ptr<const engine::SettingsStore> saved)
    : saved_(std::move(saved)) {}

bool UnsavedSettingsStore::HasKey(std::string_view key) const {
  if (changes_.HasKey(key)) return true;
  return saved_ && !cleared_ && !deleted_.contains(key) && saved_->HasKey(key);
}

int32_t UnsavedSettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  if (changes_.HasKey(key)) return changes_.GetInt(key, defaultValue);
  if (!saved_ || cleared_ || deleted_.contains(key)) return defaultValue;
  return saved_->GetInt(key, defaultValue);
}

void UnsavedSettingsStore::SetInt(std::string_view key, int32_t value) {
  if (!AcceptKey(key, "SetInt")) return;
  changes_.SetInt(key, value);
}

void UnsavedSettingsStore::DeleteKey(std::string_view key) {
  changes_.DeleteKey(key);
  // Hides the saved value, which itself stays in the saved store.
  deleted_.emplace(key);
}

std::map<std::string, int32_t, std::less<>> UnsavedSettingsStore::AllValues() const {
  std::map<std::string, int32_t, std::less<>> values;
  if (saved_ && !cleared_) values = saved_->AllValues();
  // Erasing comes before the changes are laid on top, so a key deleted and then set again keeps
  // its new value.
  for (const std::string& key : deleted_) values.erase(key);
  for (const auto& [key, value] : changes_.AllValues()) values.insert_or_assign(key, value);
  return values;
}

void UnsavedSettingsStore::DeleteAll() {
  changes_.DeleteAll();
  deleted_.clear();
  cleared_ = true;
}

}  // namespace app
