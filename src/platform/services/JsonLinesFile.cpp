#include "platform/services/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/base/Log.h"

namespace engine {
namespace {

std::string UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Writes all of `data` at the end; false (errno set) when any of it could not be written.
bool WriteAllLines(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t put = ::write(fd, data.data(), data.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

}  // namespace

JsonLinesFile::JsonLinesFile(std::filesystem::path path, uint64_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes) {}

bool JsonLinesFile::AppendLine(const std::string& line, std::string& reason) {
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  // O_NOFOLLOW: a link in its place is refused, so nothing is ever appended to its target.
  // O_NONBLOCK: a FIFO cannot hang the game; it is refused below.
  const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = ::open(path_.c_str(), flags, 0644);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason = "it is not a regular file";
    ::close(fd);
    return false;
  }
  if (st.st_size > 0 && static_cast<uint64_t>(st.st_size) + line.size() > maxBytes_) {
    // Full: it becomes the one older file, and a fresh one starts.
    ::close(fd);
    std::filesystem::path older = path_;
    older += ".1";
    if (::rename(path_.c_str(), older.c_str()) != 0) {
      reason = std::string("it is full and could not be moved aside: ") + std::strerror(errno);
      return false;
    }
    fd = ::open(path_.c_str(), flags | O_EXCL, 0644);
    if (fd < 0) {
      reason = std::strerror(errno);
      return false;
    }
    st = {};
  }
  const off_t start = st.st_size;
  // A line a crash left unfinished is ended first, so this one starts on a line of its own.
  bool ended = true;
  if (start > 0) {
    char last = '\n';
    ended = ::pread(fd, &last, 1, start - 1) == 1 && last == '\n';
  }
  const std::string text = ended ? line : "\n" + line;
  if (::lseek(fd, start, SEEK_SET) != start || !WriteAllLines(fd, text)) {
    reason = std::strerror(errno);
    // What part of the line got there is cut off again: the file ends where it ended.
    if (::ftruncate(fd, start) != 0) reason += " (and the part written could not be removed)";
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  return true;
}

bool JsonLinesFile::Append(std::string_view event, const EventParams& params) {
  nlohmann::json line;
  line["event"] = std::string(event);
  line["params"] = nlohmann::json::object();
  for (const auto& [key, value] : params) line["params"][key] = value;
  line["time"] = UtcNow();

  std::string reason;
  if (AppendLine(line.dump() + '\n', reason)) {
    reportedFailure_ = false;
    return true;
  }
  if (!reportedFailure_) {
    reportedFailure_ = true;
    Log::Warning("Could not write the analytics event '" + std::string(event) + "' to " + path_.string() + " (" +
                 reason + "); events go unrecorded until it can be written");
  }
  return false;
}

std::vector<nlohmann::json> JsonLinesFile::ReadEvents(const std::filesystem::path& path, int* damagedLines) {
  std::vector<nlohmann::json> events;
  std::vector<int> damaged;
  std::ifstream in(path, std::ios::binary);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty()) continue;
    nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_object()) {
      events.push_back(std::move(event));
    } else {
      damaged.push_back(number);
    }
  }
  if (damagedLines) *damagedLines = static_cast<int>(damaged.size());
  if (!damaged.empty()) {
    std::string lines;
    for (size_t i = 0; i < damaged.size() && i < 10; ++i) lines += (i ? ", " : "") + std::to_string(damaged[i]);
    if (damaged.size() > 10) lines += " and " + std::to_string(damaged.size() - 10) + " more";
    Log::Warning("Analytics file " + path.string() + ": skipped damaged line(s) " + lines +
                 " (not a JSON object); read the other " + std::to_string(events.size()));
  }
  return events;
}

}  // namespace engine
