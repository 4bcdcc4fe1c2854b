#pragma once
// The convoy command line: what a run was asked to do, or why the request was refused.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/SceneKind.h"

namespace app {

// The largest --frames: a day of play at 60 frames a second, far beyond any run, and small
// enough that frames and seconds convert between int and float exactly.
constexpr int kMaxFrames = 60 * 60 * 60 * 24;

struct Options {
  bool help = false;
  bool version = false;   // --version
  bool headless = false;  // --headless or --autoplay: no window, the built-in player
  int runs = 1;
  std::optional<int> frames;  // screenshot: frames before the picture; headless: frames a run
  std::optional<uint32_t> seed;
  std::string dataDir;     // empty: the default data folder
  std::string dataPath;    // --data: a data file in place of the shipped one, or a folder of them
  std::string reportPath;  // headless: the runs as JSON
  std::string screenshotPath;
  bool gunFxPanel = false;  // --gun-fx-panel: the window starts with the gun effects panel shown
  bool fps = false;         // --fps: the window (or the screenshot) shows the frame-rate label
  std::string recordPath;   // headless: the session's touches and presses, to replay
  std::string replayPath;   // a recording to play back headless
  bool watch = false;       // --replay: show the recording's first run in the window instead
  // --scene stage|ride
  SceneKind scene = SceneKind::Stage;
  std::string player = "competent";  // --player: the built-in player's profile
  // --window WxH: the window's size (play or screenshot); unset, 540 x 960
  std::optional<std::pair<int, int>> windowSize;
};

// The largest side --window takes.
constexpr int kMaxWindowSide = 16384;

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was understood
};

// Values follow their option ("--runs 5") or are joined to it ("--runs=5"); a separate value may
// not start with "--", so a forgotten value is not taken from the next option. Options that
// cannot work together are refused here, before anything is played.
ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();
// "convoy X.Y.Z" and a line break: what --version prints.
std::string VersionLine();

}  // namespace app
