#pragma once
// An append-only file of analytics events, one JSON object a line:
//   {"event": "LevelStart", "params": {"level": 1}, "time": "2026-12-23T18:54:38Z"}
// The folder is made on the first write. A write that fails is reported once and the file is
// tried again on the next event, so a full disk costs events, never the game.
#include <filesystem>
#include <string_view>

#include "platform/services/EventParams.h"

namespace engine {

class JsonLinesFile {
 public:
  explicit JsonLinesFile(std::filesystem::path path);

  const std::filesystem::path& Path() const { return path_; }
  // Appends one event line; false when it could not be written.
  bool Append(std::string_view event, const EventParams& params);

 private:
  std::filesystem::path path_;
  bool reportedFailure_ = false;
};

}  // namespace engine
