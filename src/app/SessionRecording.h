#pragma once
// A recorded session: its seed, its frame limit and each run's touches and button presses, as the
// JSON file --record writes and --replay reads back.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/InputRecording.h"

namespace app {

struct SessionRecording {
  uint32_t seed = 1;
  int frames = 5400;  // a run's frame limit
  // The screen the touches were made on, in pixels: a replay plays on one of the same size.
  int screenWidth = 540;
  int screenHeight = 960;
  std::string player = "competent";  // the built-in player's profile that played it
  std::vector<std::vector<engine::RecordedInput>> runs;
  // The kind of build that recorded it, "native" or "web" (a recording without one is native).
  // The two builds' float results differ, so a run replays exactly only on the kind it came from.
  std::string build = ThisBuild();

  static const char* ThisBuild();

  std::string ToJson() const;
  // False with the reason in `error` for anything that is not a recording this game wrote.
  static bool FromJson(const std::string& text, SessionRecording& out, std::string* error);
};

}  // namespace app
