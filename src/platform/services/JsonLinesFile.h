#pragma once
// An append-only file of analytics events, one JSON object a line:
//   {"event": "LevelStart", "params": {"level": 1}, "time": "2026-12-23T18:54:38Z"}
// The folder is made on the first write. A write that fails is reported once and the file is
// tried again on the next event, so a full disk costs events, never the game.
//
// Every line is whole: a line that cannot be written whole (a full disk) is cut off again, and a
// line left unfinished by a crash gets its end before the next one, so one damaged line never
// spoils another. The file is never a link (it is refused, not followed) and stays under
// kMaxBytes: past it the file becomes <name>.1, replacing the older one, and a fresh file starts.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/services/EventParams.h"

namespace engine {

class JsonLinesFile {
 public:
  static constexpr uint64_t kDefaultMaxBytes = 4u << 20;

  explicit JsonLinesFile(std::filesystem::path path, uint64_t maxBytes = kDefaultMaxBytes);

  const std::filesystem::path& Path() const { return path_; }
  // Appends one event line; false when it could not be written.
  bool Append(std::string_view event, const EventParams& params);

  // The events of the file at `path`, in order. A line that is not a JSON object is skipped and
  // counted in `damagedLines` (with one warning naming the lines); a missing file has none.
  static std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& path, int* damagedLines = nullptr);

 private:
  bool AppendLine(const std::string& line, std::string& reason);

  std::filesystem::path path_;
  uint64_t maxBytes_;
  bool reportedFailure_ = false;
};

}  // namespace engine
