#pragma once
// Stored settings in the browser: the settings file kept in a folder that the page mounts on
// IndexedDB, so a reload finds them. Every change is written to the file at once, as on the
// desktop, and then flushed to IndexedDB; flushes that come while one is under way are joined
// into one more after it.
#include <filesystem>

#include "platform/services/FileSettingsStore.h"
#include "platform/services/SettingsStore.h"

namespace engine {

class BrowserSettingsStore : public SettingsStore {
 public:
  explicit BrowserSettingsStore(std::filesystem::path dataDir);

  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::map<std::string, int32_t, std::less<>> AllValues() const override { return file_.AllValues(); }

  // Copies the page's files to IndexedDB in the background (the settings and anything else
  // written under the mounted folder).
  static void CopyToBrowserStorage();

 private:
  FileSettingsStore file_;
};

}  // namespace engine
