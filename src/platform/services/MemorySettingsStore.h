#pragma once
// Settings kept only in memory: the default store, and a stand-in for the file in tests.
#include <map>
#include <string>

#include "platform/services/SettingsStore.h"

namespace engine {

class MemorySettingsStore : public SettingsStore {
 public:
  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::map<std::string, int32_t, std::less<>> AllValues() const override { return values_; }

 private:
  std::map<std::string, int32_t, std::less<>> values_;
};

}  // namespace engine
