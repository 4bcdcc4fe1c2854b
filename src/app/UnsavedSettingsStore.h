#pragma once
// Stored settings for a session that cannot save: it reads what the data folder already holds and
// keeps every change in memory only, so the player's progress plays on without an error per write.
#include <memory>
#include <set>
#include <string>

#include "platform/services/MemorySettingsStore.h"
#include "platform/services/SettingsStore.h"

namespace app {

class UnsavedSettingsStore : public engine::SettingsStore {
 public:
  explicit UnsavedSettingsStore(std::shared_ptr<const engine::SettingsStore> saved);

  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::map<std::string, int32_t, std::less<>> AllValues() const override;

 private:
  std::shared_ptr<const engine::SettingsStore> saved_;
  engine::MemorySettingsStore changes_;
  std::set<std::string, std::less<>> deleted_;
  bool cleared_ = false;  // DeleteAll hid every saved key
};

}  // namespace app
