#include "platform/services/FileSettingsStore.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/base/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// A settings file holds a few dozen short lines; anything far larger is not one, and reading
// it whole would only waste memory.
constexpr size_t kMaxFileBytes = 1 << 20;

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string ErrnoText(int err) { return std::strerror(err); }

fs::path WithSuffix(const fs::path& p, const char* suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

std::string_view Trim(std::string_view s) {
  const char* blanks = " \t\v\f";
  size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  size_t last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

// Length of the well-formed UTF-8 sequence starting at s[i], or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  size_t n = 0;
  if (lead >= 0xC2 && lead <= 0xDF)
    n = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    n = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    n = 4;
  else
    return 0;
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  }
  return n;
}

// Text has no NUL bytes and is mostly printable (ASCII, tabs, line breaks or UTF-8). A text file
// with a few damaged lines stays far below the limit; binary data without NULs (compressed or
// encrypted bytes) sits well above it, since most of its high bytes are not valid UTF-8.
bool LooksLikeText(std::string_view bytes) {
  size_t unprintable = 0;
  for (size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == 0) return false;
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) ++unprintable;
      ++i;
      continue;
    }
    size_t n = Utf8SequenceLength(bytes, i);
    if (n == 0) {
      ++unprintable;
      n = 1;
    }
    i += n;
  }
  return unprintable * 3 <= bytes.size();
}

std::string DescribeLines(const std::vector<int>& lines) {
  constexpr size_t kListed = 10;
  std::string out = lines.size() == 1 ? "line " : "lines ";
  for (size_t i = 0; i < lines.size() && i < kListed; ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(lines[i]);
  }
  if (lines.size() > kListed) out += " and " + std::to_string(lines.size() - kListed) + " more";
  return out;
}

// Damaged: something is there that is not a settings file (moved aside); IoError: the file could
// not be read this time (kept as it is).
enum class ReadResult { Ok, Missing, Damaged, IoError };

// Reads the whole file, refusing anything that is not a regular file of sane size. On failure
// `reason` says why, for the warning.
template <class Open>
ReadResult ReadWholeFile(const fs::path& path, std::string& out, std::string& reason, const Open& open) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // ENOTDIR: some parent is a file, so there is no settings file yet; the first write will
    // report that the folder cannot be made.
    if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
    reason = "could not be inspected (" + ErrnoText(errno) + ")";
    return ReadResult::IoError;
  }
  // O_NONBLOCK so a stray FIFO in its place cannot hang the game; it has no effect on files.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    reason = "could not be opened (" + ErrnoText(errno) + ")";
    return ReadResult::IoError;
  }
  ReadResult result = ReadResult::Ok;
  if (::fstat(fd, &st) != 0) {
    reason = "could not be inspected (" + ErrnoText(errno) + ")";
    result = ReadResult::IoError;
  } else if (!S_ISREG(st.st_mode)) {
    reason = "is not a regular file";
    result = ReadResult::Damaged;
  } else if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
    reason = "is too large to be a settings file (" + std::to_string(st.st_size) + " bytes)";
    result = ReadResult::Damaged;
  } else {
    out.clear();
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got == 0) break;
      if (got < 0) {
        if (errno == EINTR) continue;
        reason = "could not be read (" + ErrnoText(errno) + ")";
        result = ReadResult::IoError;
        break;
      }
      out.append(buffer, static_cast<size_t>(got));
      if (out.size() > kMaxFileBytes) {
        reason = "is too large to be a settings file";
        result = ReadResult::Damaged;
        break;
      }
    }
  }
  ::close(fd);
  return result;
}

bool WriteAllOrSay(int fd, std::string_view data, std::string& reason) {
  while (!data.empty()) {
    const ssize_t put = ::write(fd, data.data(), data.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      reason = ErrnoText(errno);
      return false;
    }
    data.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

// Makes the rename itself durable; failing here loses nothing already written, so it is ignored.
template <class Open, class Sync>
void SyncFolder(const fs::path& dir, const Open& open, const Sync& sync) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  sync(fd);
  ::close(fd);
}

// settings.txt.corrupt, else settings.txt.corrupt.2, .3 and on: every damaged file is kept.
// Empty when all of them are taken.
fs::path FreeCorruptPath(const fs::path& file) {
  constexpr int kMaxKept = 1000;
  for (int n = 1; n <= kMaxKept; ++n) {
    fs::path candidate = WithSuffix(file, ".corrupt");
    if (n > 1) candidate += "." + std::to_string(n);
    struct stat st {};
    if (::lstat(candidate.c_str(), &st) != 0 && errno == ENOENT) return candidate;
  }
  return {};
}

// Moves `from` to `to` only if nothing is there yet (a plain rename would replace it).
bool MoveAsideWithoutReplacing(const fs::path& from, const fs::path& to, std::string& reason) {
  if (to.empty()) {
    reason = "every name for a kept copy is taken";
    return false;
  }
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
#else
  // No renameat2 (the browser build's file system): one game process owns the folder there, so
  // a check before the rename is enough.
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
  } else if (::rename(from.c_str(), to.c_str()) == 0) {
    return true;
  }
#endif
  reason = ErrnoText(errno);
  return false;
}

// A temp file is only ever a write that did not reach its rename; settings.txt is still whole.
// Its name carries the writer's process id: one whose writer still runs may be in flight and is
// left alone.
void RemoveLeftoverTemps(const fs::path& dir, const std::string& prefix) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    long pid = 0;
    const char* first = name.data() + prefix.size() + 1;
    const char* last = name.data() + name.size();
    const bool named = name.size() > prefix.size() + 1 && name[prefix.size()] == '.' &&
                       std::from_chars(first, last, pid).ec == std::errc{};
    if (named && pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
    std::error_code ignored;
    fs::remove(it->path(), ignored);
  }
}

}  // namespace

FileSettingsStore::FileSettingsStore(fs::path dataDir, Mode mode, Saving saving)
    : dir_(dataDir.empty() ? fs::path(".") : std::move(dataDir)),
      file_(dir_ / "settings.txt"),
      mode_(mode),
      saving_(std::move(saving)) {
  saving_.gather = std::clamp(saving_.gather, std::chrono::milliseconds{0}, kMaxGather);
  loaded_ = Load() == LoadResult::Loaded;
  if (!loaded_) fileInSync_ = false;
}

FileSettingsStore::~FileSettingsStore() {
  if (!writer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();  // after writing what was still to be written
}

void FileSettingsStore::Flush() {
  std::lock_guard lock(mutex_);
  if (changes_ == changesTaken_) return;
  urgent_ = true;
  wake_.notify_one();
}

void FileSettingsStore::FlushAndWait() {
  std::unique_lock lock(mutex_);
  const uint64_t made = changes_;
  if (changes_ != changesTaken_) {
    urgent_ = true;
    wake_.notify_one();
  }
  written_.wait(lock, [&] { return changesWritten_ >= made; });
}

uint64_t FileSettingsStore::Writes() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

bool FileSettingsStore::InSync() const { return fileInSync_ && !writeFailed_.load(std::memory_order_acquire); }

const fs::path& FileSettingsStore::FilePath() const { return file_; }

bool FileSettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t FileSettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void FileSettingsStore::SetInt(std::string_view key, int32_t value) {
  if (!AcceptKey(key, "SetInt")) return;
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value && InSync()) return;
  if (it == values_.end() && values_.size() >= kMaxKeys) {
    Log::Error("Settings: SetInt refused a new key: the store already holds " + std::to_string(kMaxKeys) + " keys");
    return;
  }
  values_.insert_or_assign(std::string(key), value);
  Changed(key);
}

void FileSettingsStore::DeleteKey(std::string_view key) {
  if (!AcceptKey(key, "DeleteKey")) return;
  auto it = values_.find(key);
  if (it == values_.end() && InSync()) return;
  if (it != values_.end()) values_.erase(it);
  Changed(key);
}

void FileSettingsStore::DeleteAll() {
  if (values_.empty() && InSync()) return;
  values_.clear();
  Changed(std::nullopt);
}

void FileSettingsStore::Changed(std::optional<std::string_view> key) {
  if (!loaded_) {
    if (!key) {
      unsaved_.clear();
      unsavedDeleteAll_ = true;
    } else if (auto it = values_.find(*key); it != values_.end()) {
      unsaved_.insert_or_assign(std::string(*key), it->second);
    } else {
      unsaved_.insert_or_assign(std::string(*key), std::nullopt);
    }
    if (!RetryLoad()) return;
  }
  Save();
}

bool FileSettingsStore::RetryLoad() {
  std::map<std::string, int32_t, std::less<>> inMemory = std::move(values_);
  values_.clear();
  if (Load() == LoadResult::IoError) {
    values_ = std::move(inMemory);
    return false;
  }
  loaded_ = true;
  Log::Info("Settings file " + Quoted(file_) + " can be read again; the changes made meanwhile are saved over it");
  if (unsavedDeleteAll_) values_.clear();
  for (const auto& [key, value] : unsaved_) {
    if (value)
      values_.insert_or_assign(key, *value);
    else
      values_.erase(key);
  }
  unsaved_.clear();
  unsavedDeleteAll_ = false;
  fileInSync_ = false;
  return true;
}

FileSettingsStore::LoadResult FileSettingsStore::Load() {
  if (mode_ == Mode::ReadWrite) RemoveLeftoverTemps(dir_, file_.filename().string() + ".tmp");

  std::string bytes;
  std::string reason;
  switch (ReadWholeFile(file_, bytes, reason, [this](const char* path, int flags) { return Open(path, flags); })) {
    case ReadResult::Missing: return LoadResult::Loaded;
    case ReadResult::IoError:
      // Nothing is wrong with the file itself (out of file descriptors, a flaky disk): keep it,
      // and write nothing over it until it has been read.
      if (loaded_) {
        Log::Warning("Settings file " + Quoted(file_) + " " + reason +
                     "; playing on with default settings. The file is kept as it is and nothing is saved over "
                     "it until it can be read.");
      }
      return LoadResult::IoError;
    case ReadResult::Damaged: SetAside(reason); return LoadResult::Loaded;
    case ReadResult::Ok: break;
  }
  if (!LooksLikeText(bytes)) {
    SetAside("is not a text file");
    return LoadResult::Loaded;
  }
  Parse(bytes);
  return LoadResult::Loaded;
}

void FileSettingsStore::SetAside(const std::string& reason) {
  std::string message = "Settings file " + Quoted(file_) + " " + reason + "; starting from default settings. ";
  if (mode_ == Mode::ReadOnly) {
    message += "It is left in place for the copy of the game that owns the data folder.";
  } else {
    const fs::path corrupt = FreeCorruptPath(file_);
    std::string why;
    message += MoveAsideWithoutReplacing(file_, corrupt, why) ? "The file was moved aside to " + Quoted(corrupt) + "."
                                                              : "It could not be moved aside (" + why + ").";
  }
  Log::Warning(message);
  values_.clear();
  fileInSync_ = false;
}

void FileSettingsStore::Parse(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a BOM left by a text editor

  std::vector<int> damaged;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

    if (line.ends_with('\r')) line.remove_suffix(1);
    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;

    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      damaged.push_back(lineNumber);
      continue;
    }
    const std::string_view key = Trim(line.substr(0, eq));
    const std::string_view valueText = Trim(line.substr(eq + 1));
    int32_t value = 0;
    const auto [ptr, err] = std::from_chars(valueText.data(), valueText.data() + valueText.size(), value, 10);
    if (!IsValidKey(key) || valueText.empty() || err != std::errc{} || ptr != valueText.data() + valueText.size()) {
      damaged.push_back(lineNumber);
      continue;
    }
    values_.insert_or_assign(std::string(key), value);
  }
  if (damaged.empty()) return;

  std::string message = "Settings file " + Quoted(file_) + ": skipped damaged " + DescribeLines(damaged) +
                        " (not a key=value line with a whole 32-bit number) and kept the other " +
                        std::to_string(values_.size()) + " setting(s). ";
  if (mode_ == Mode::ReadWrite) {
    // Copied now, while the original is still on disk: the next write replaces it.
    const fs::path corrupt = FreeCorruptPath(file_);
    std::error_code ec;
    if (corrupt.empty())
      ec = std::make_error_code(std::errc::file_exists);
    else
      fs::copy_file(file_, corrupt, fs::copy_options::none, ec);
    message += ec ? "A copy of the original could not be saved (" + ec.message() + ")."
                  : "The original is kept as " + Quoted(corrupt) + ".";
  }
  Log::Warning(message);
  fileInSync_ = false;
}

void FileSettingsStore::Save() {
  if (mode_ == Mode::ReadOnly) return;
  content_.clear();
  for (const auto& [key, value] : values_) {
    char number[16];
    const auto end = std::to_chars(number, number + sizeof number, value).ptr;
    content_ += key;
    content_ += '=';
    content_.append(number, end);
    content_ += '\n';
  }
  if (!saving_.inBackground) {
    fileInSync_ = Write(content_);
    std::lock_guard lock(mutex_);
    ++writes_;
    return;
  }
  bool first = false;
  {
    std::lock_guard lock(mutex_);
    // The newest text replaces whatever was waiting: a write always holds every change so far.
    std::swap(pending_, content_);
    first = changes_ == changesTaken_;
    if (first) firstPending_ = std::chrono::steady_clock::now();
    ++changes_;
  }
  // Taken back from the writer's failure, if the write fails.
  fileInSync_ = true;
  if (!writer_.joinable()) writer_ = std::thread(&FileSettingsStore::WriterLoop, this);
  // Only the first change of a gather wakes the writer; the rest join what it will write.
  if (first) wake_.notify_one();
}

void FileSettingsStore::WriterLoop() {
  std::string writing;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || changes_ != changesTaken_; });
    if (changes_ == changesTaken_) return;  // stopping, and all of it written
    if (!stopping_ && !urgent_) {
      // The changes of the next moment go in the same write.
      wake_.wait_until(lock, firstPending_ + saving_.gather, [&] { return stopping_ || urgent_; });
    }
    urgent_ = false;
    std::swap(writing, pending_);
    const uint64_t holds = changes_;
    changesTaken_ = holds;
    lock.unlock();
    const bool ok = Write(writing);
    lock.lock();
    ++writes_;
    changesWritten_ = holds;
    writeFailed_.store(!ok, std::memory_order_release);
    written_.notify_all();
  }
}

int FileSettingsStore::Open(const char* path, int flags) const {
  return saving_.open ? saving_.open(path, flags) : ::open(path, flags, 0644);
}

bool FileSettingsStore::Write(const std::string& content) {
  auto sync = [this](int fd) { return saving_.sync ? saving_.sync(fd) : ::fsync(fd); };
  auto open = [this](const char* path, int flags) { return Open(path, flags); };
  // A name of its own per process and write, so no other writer can interleave with this one.
  const fs::path tmp =
      WithSuffix(file_, (".tmp." + std::to_string(::getpid()) + "." + std::to_string(++tmpCounter_)).c_str());
  std::string reason;
  bool tmpCreated = false;
  auto fail = [&](const std::string& why) {
    if (tmpCreated) ::unlink(tmp.c_str());
    // Once per run of failures: a full disk would otherwise log a line for every pickup.
    if (saveFailing_) return false;
    saveFailing_ = true;
    Log::Error("Settings: could not save " + Quoted(file_) + " (" + why +
               "); the values stay in memory and are written again on the next change (further failures are "
               "not reported until a save succeeds).");
    return false;
  };

  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) return fail("cannot create the folder " + Quoted(dir_) + ": " + ec.message());

  const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    return fail("cannot create " + Quoted(tmp) + ": " + ErrnoText(err));
  }
  tmpCreated = true;
  if (!WriteAllOrSay(fd, content, reason)) {
    ::close(fd);
    return fail("writing " + Quoted(tmp) + " failed: " + reason);
  }
  if (sync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    return fail("flushing " + Quoted(tmp) + " failed: " + ErrnoText(err));
  }
  // close() can be the first to report a deferred write error.
  if (::close(fd) != 0) {
    const int err = errno;
    return fail("closing " + Quoted(tmp) + " failed: " + ErrnoText(err));
  }
  if (::rename(tmp.c_str(), file_.c_str()) != 0) {
    const int err = errno;
    return fail("replacing the file failed: " + ErrnoText(err));
  }
  SyncFolder(dir_, open, sync);
  if (saveFailing_) Log::Info("Settings: " + Quoted(file_) + " is saved again");
  saveFailing_ = false;
  return true;
}

fs::path DefaultDataDir(std::string* note) {
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) return fs::path(xdg) / "convoy";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share" / "convoy";
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  fs::path fallback = ec ? fs::path("convoy-data") : cwd / "convoy-data";
  if (note) *note = "neither XDG_DATA_HOME nor HOME is set, so the data folder is " + fallback.string();
  return fallback;
}

}  // namespace engine
