#include "platform/services/FileSettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/services/Log.h"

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
  if (lead >= 0xC2 && lead <= 0xDF) n = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) n = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) n = 4;
  else return 0;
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

enum class ReadResult { Ok, Missing, Failed };

// Reads the whole file, refusing anything that is not a regular file of sane size. On failure
// `reason` says why, for the warning.
ReadResult ReadWholeFile(const fs::path& path, std::string& out, std::string& reason) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // ENOTDIR: some parent is a file, so there is no settings file yet; the first write will
    // report that the folder cannot be made.
    if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
    reason = "could not be inspected (" + ErrnoText(errno) + ")";
    return ReadResult::Failed;
  }
  // O_NONBLOCK so a stray FIFO in its place cannot hang the game; it has no effect on files.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    reason = "could not be opened (" + ErrnoText(errno) + ")";
    return ReadResult::Failed;
  }
  ReadResult result = ReadResult::Ok;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason = "is not a regular file";
    result = ReadResult::Failed;
  } else if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
    reason = "is too large to be a settings file (" + std::to_string(st.st_size) + " bytes)";
    result = ReadResult::Failed;
  } else {
    out.clear();
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got == 0) break;
      if (got < 0) {
        if (errno == EINTR) continue;
        reason = "could not be read (" + ErrnoText(errno) + ")";
        result = ReadResult::Failed;
        break;
      }
      out.append(buffer, static_cast<size_t>(got));
      if (out.size() > kMaxFileBytes) {
        reason = "is too large to be a settings file";
        result = ReadResult::Failed;
        break;
      }
    }
  }
  ::close(fd);
  return result;
}

bool WriteAll(int fd, std::string_view data, std::string& reason) {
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
void SyncFolder(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileSettingsStore::FileSettingsStore(fs::path dataDir)
    : dir_(dataDir.empty() ? fs::path(".") : std::move(dataDir)), file_(dir_ / "settings.txt") {
  Load();
}

const fs::path& FileSettingsStore::FilePath() const { return file_; }

bool FileSettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t FileSettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void FileSettingsStore::SetInt(std::string_view key, int32_t value) {
  if (!AcceptKey(key, "SetInt")) return;
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value && fileInSync_) return;
  values_.insert_or_assign(std::string(key), value);
  Save();
}

void FileSettingsStore::DeleteKey(std::string_view key) {
  if (!AcceptKey(key, "DeleteKey")) return;
  auto it = values_.find(key);
  if (it == values_.end() && fileInSync_) return;
  if (it != values_.end()) values_.erase(it);
  Save();
}

void FileSettingsStore::DeleteAll() {
  if (values_.empty() && fileInSync_) return;
  values_.clear();
  Save();
}

void FileSettingsStore::Load() {
  // A .tmp is only ever a write that did not reach its rename; settings.txt is still whole.
  std::error_code ec;
  fs::remove(WithSuffix(file_, ".tmp"), ec);

  std::string bytes;
  std::string reason;
  switch (ReadWholeFile(file_, bytes, reason)) {
    case ReadResult::Missing: return;
    case ReadResult::Failed: SetAside(reason); return;
    case ReadResult::Ok: break;
  }
  if (!LooksLikeText(bytes)) {
    SetAside("is not a text file");
    return;
  }
  Parse(bytes);
}

void FileSettingsStore::SetAside(const std::string& reason) {
  const fs::path corrupt = WithSuffix(file_, ".corrupt");
  std::error_code ec;
  fs::rename(file_, corrupt, ec);
  std::string message = "Settings file " + Quoted(file_) + " " + reason + "; starting from default settings. ";
  message += ec ? "It could not be moved aside (" + ec.message() + ")."
                : "The file was moved aside to " + Quoted(corrupt) + ".";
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

  // Copied now, while the original is still on disk: the next write replaces it.
  const fs::path corrupt = WithSuffix(file_, ".corrupt");
  std::error_code ec;
  fs::copy_file(file_, corrupt, fs::copy_options::overwrite_existing, ec);
  std::string message = "Settings file " + Quoted(file_) + ": skipped damaged " + DescribeLines(damaged) +
                        " (not a key=value line with a whole 32-bit number) and kept the other " +
                        std::to_string(values_.size()) + " setting(s). ";
  message += ec ? "A copy of the original could not be saved (" + ec.message() + ")."
                : "The original is kept as " + Quoted(corrupt) + ".";
  Log::Warning(message);
  fileInSync_ = false;
}

void FileSettingsStore::Save() {
  std::string content;
  for (const auto& [key, value] : values_) {
    content += key;
    content += '=';
    content += std::to_string(value);
    content += '\n';
  }

  const fs::path tmp = WithSuffix(file_, ".tmp");
  std::string reason;
  bool tmpCreated = false;
  auto fail = [&](std::string why) {
    if (tmpCreated) ::unlink(tmp.c_str());
    fileInSync_ = false;
    Log::Error("Settings: could not save " + Quoted(file_) + " (" + why +
               "); the values stay in memory and are written again on the next change.");
  };

  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) return fail("cannot create the folder " + Quoted(dir_) + ": " + ec.message());

  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int err = errno;
    return fail("cannot create " + Quoted(tmp) + ": " + ErrnoText(err));
  }
  tmpCreated = true;
  if (!WriteAll(fd, content, reason)) {
    ::close(fd);
    return fail("writing " + Quoted(tmp) + " failed: " + reason);
  }
  if (::fsync(fd) != 0) {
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
  SyncFolder(dir_);
  fileInSync_ = true;
}

fs::path DefaultDataDir() {
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) return fs::path(xdg) / "convoy";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share" / "convoy";
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return ec ? fs::path("convoy-data") : cwd / "convoy-data";
}

}  // namespace engine
