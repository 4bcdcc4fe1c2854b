#pragma once
// The process-wide settings store the game reads and writes; in memory until the app hands it a
// file-backed one.
#include <memory>

#include "platform/services/SettingsStore.h"

namespace engine {

class StoredSettings {
 public:
  static SettingsStore& Current();
  // Replaces the store; a null store falls back to a fresh in-memory one.
  static void Use(std::shared_ptr<SettingsStore> store);

  static int32_t GetInt(std::string_view key, int32_t defaultValue);
  static void SetInt(std::string_view key, int32_t value);
  static bool HasKey(std::string_view key);
  // See SettingsStore::Flush and FlushAndWait.
  static void Flush() { Current().Flush(); }
  static void FlushAndWait() { Current().FlushAndWait(); }
};

}  // namespace engine
