#pragma once
// Settings kept in <data folder>/settings.txt as sorted "key=value" lines. Every change is
// written at once and atomically; a damaged file is repaired without losing its readable keys.
#include <filesystem>
#include <map>
#include <string>

#include "platform/services/SettingsStore.h"

namespace engine {

class FileSettingsStore : public SettingsStore {
 public:
  // Loads dataDir/settings.txt when it exists; the folder itself is created on the first write.
  explicit FileSettingsStore(std::filesystem::path dataDir);

  const std::filesystem::path& FilePath() const;

  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 private:
  void Load();
  void SetAside(const std::string& reason);
  void Parse(std::string_view text);
  void Save();

  std::filesystem::path dir_;
  std::filesystem::path file_;
  std::map<std::string, int32_t, std::less<>> values_;
  // False while the file on disk may differ from values_ (damaged on load, or a failed write),
  // so the next change rewrites it even when that change alone would be a no-op.
  bool fileInSync_ = true;
};

// $XDG_DATA_HOME/convoy, else $HOME/.local/share/convoy, else convoy-data in the working folder.
std::filesystem::path DefaultDataDir();

}  // namespace engine
