#pragma once
// Settings kept in <data folder>/settings.txt as sorted "key=value" lines. Every change is
// written at once and atomically; a damaged file is repaired without losing its readable keys.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/services/SettingsStore.h"

namespace engine {

class FileSettingsStore : public SettingsStore {
 public:
  // Far more keys than the game has; bounds the file well inside what the loader reads.
  static constexpr size_t kMaxKeys = 2000;

  enum class Mode {
    ReadWrite,
    // Loads the file and keeps changes in memory only: for a copy of the game that does not own
    // the data folder (another copy holds its lock).
    ReadOnly,
  };

  // Loads dataDir/settings.txt when it exists; the folder itself is created on the first write.
  explicit FileSettingsStore(std::filesystem::path dataDir, Mode mode = Mode::ReadWrite);

  const std::filesystem::path& FilePath() const;
  const std::map<std::string, int32_t, std::less<>>& Values() const { return values_; }
  // False while a load failed on an I/O error: nothing is written over the file until a later
  // load (tried again on every change) reads it.
  bool Loaded() const { return loaded_; }

  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::map<std::string, int32_t, std::less<>> AllValues() const override { return values_; }

 private:
  enum class LoadResult { Loaded, IoError };
  LoadResult Load();
  void SetAside(const std::string& reason);
  void Parse(std::string_view text);
  // Called after every change to values_; `key` is the changed key, or none for DeleteAll.
  void Changed(std::optional<std::string_view> key);
  bool RetryLoad();
  void Save();

  std::filesystem::path dir_;
  std::filesystem::path file_;
  Mode mode_;
  std::map<std::string, int32_t, std::less<>> values_;
  // False while the file on disk may differ from values_ (damaged on load, or a failed write),
  // so the next change rewrites it even when that change alone would be a no-op.
  bool fileInSync_ = true;
  bool loaded_ = true;
  // Changes made while the file could not be read, laid over it once it can be: a value, or
  // none for a deleted key.
  std::map<std::string, std::optional<int32_t>, std::less<>> unsaved_;
  bool unsavedDeleteAll_ = false;
  unsigned tmpCounter_ = 0;
  bool saveFailing_ = false;  // the last save failed, and said so
};

// $XDG_DATA_HOME/convoy, else $HOME/.local/share/convoy, else convoy-data in the working folder;
// that last one, a surprise to whoever finds it, is explained in `note`.
std::filesystem::path DefaultDataDir(std::string* note = nullptr);

}  // namespace engine
