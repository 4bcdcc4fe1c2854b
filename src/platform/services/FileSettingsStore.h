#pragma once
// Settings kept in <data folder>/settings.txt as sorted "key=value" lines, always replaced whole
// (a new file renamed over the old); a damaged file is repaired without losing its readable keys.
// A change is written before SetInt returns, or, for the game's own store, by a thread of the
// store's own that gathers the changes of a moment into one write, so no frame waits for a disk.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/services/SettingsStore.h"

namespace engine {

// How a FileSettingsStore gets its changes to the disk.
struct SettingsSaving {
  // False: each change is on disk when the call that made it returns. True: changes are written
  // by the store's thread, each at most `gather` after it was made (plus the time of one write);
  // all those made meanwhile go in the same write.
  bool inBackground = false;
  std::chrono::milliseconds gather{200};
  // Flushes a written file or folder to the disk; ::fsync unless given (a benchmark's slow disk).
  std::function<int(int fd)> sync;
  // Opens a file as ::open(path, flags, 0644) would; ::open unless given (a test's file system that
  // refuses a file or a folder the way permissions refuse anyone but root).
  std::function<int(const char* path, int flags)> open;
};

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

  using Saving = SettingsSaving;
  // The longest a change can wait in memory in the background, a write's own time left out: what
  // a kill -9 can lose, along with a write under way.
  static constexpr std::chrono::milliseconds kMaxGather{500};

  // Loads dataDir/settings.txt when it exists; the folder itself is created on the first write.
  explicit FileSettingsStore(std::filesystem::path dataDir, Mode mode = Mode::ReadWrite, Saving saving = {});
  // Writes what is still to be written, and waits for it.
  ~FileSettingsStore() override;
  FileSettingsStore(const FileSettingsStore&) = delete;
  FileSettingsStore& operator=(const FileSettingsStore&) = delete;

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
  void Flush() override;
  void FlushAndWait() override;
  // Writes so far, finished or failed: how many changes the background gathered into one.
  uint64_t Writes() const;

 private:
  enum class LoadResult { Loaded, IoError };
  LoadResult Load();
  void SetAside(const std::string& reason);
  void Parse(std::string_view text);
  // Called after every change to values_; `key` is the changed key, or none for DeleteAll.
  void Changed(std::optional<std::string_view> key);
  bool RetryLoad();
  void Save();
  int Open(const char* path, int flags) const;  // through saving_.open when one is given
  // Writes `content` over the file; false when it could not (said once per run of failures).
  bool Write(const std::string& content);
  void WriterLoop();
  // The file matches values_ once what is queued is written (false after a failed write).
  bool InSync() const;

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
  Saving saving_;
  std::string content_;  // the file's text, made again on each change

  // The background writer. Under mutex_: the text to write next and how far writing has come.
  mutable std::mutex mutex_;
  std::condition_variable wake_;     // the writer: something to write, a flush, the end
  std::condition_variable written_;  // FlushAndWait: a write finished
  std::string pending_;
  uint64_t changes_ = 0;         // changes handed to the writer
  uint64_t changesTaken_ = 0;    // changes the writer has taken to write
  uint64_t changesWritten_ = 0;  // the changes the last finished write held
  uint64_t writes_ = 0;
  std::atomic<bool> writeFailed_{false};  // the last write failed: the next change rewrites the file
  bool urgent_ = false;
  bool stopping_ = false;
  std::chrono::steady_clock::time_point firstPending_;
  std::thread writer_;
};

// $XDG_DATA_HOME/convoy, else $HOME/.local/share/convoy, else convoy-data in the working folder;
// that last one, a surprise to whoever finds it, is explained in `note`.
std::filesystem::path DefaultDataDir(std::string* note = nullptr);

}  // namespace engine
