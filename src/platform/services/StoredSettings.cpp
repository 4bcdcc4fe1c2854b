/*
 * Forwards settings calls to one shared store, built in memory on first use.
 */
#include "platform/services/StoredSettings.h"

#include "platform/services/MemorySettingsStore.h"

namespace engine {
namespace {

std::shared_ptr<SettingsStore>& Slot() {
  static std::shared_ptr<SettingsStore> store = std::make_shared<MemorySettingsStore>();
  return store;
}

}  // namespace

SettingsStore& StoredSettings::Current() { return *Slot(); }

void StoredSettings::Use(std::shared_ptr<SettingsStore> store) {
  // Values in the old store are not carried over, and a reference kept from Current dangles once
  // the old store's last owner lets go.
  Slot() = store ? std::move(store) : std::make_shared<MemorySettingsStore>();
}

int32_t StoredSettings::GetInt(std::string_view key, int32_t defaultValue) {
  return Current().GetInt(key, defaultValue);
}

void StoredSettings::SetInt(std::string_view key, int32_t value) { Current().SetInt(key, value); }

bool StoredSettings::HasKey(std::string_view key) { return Current().HasKey(key); }

}  // namespace engine
