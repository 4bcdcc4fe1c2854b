#pragma once
// Runs the stage with no window and no sound device, played by the built-in player, and tells
// how each run went: won or lost, seconds, kills, coins and car health.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

struct RunResult {
  int run = 0;
  bool won = false;
  bool over = false;  // the run ended (won or lost) before the time limit
  float seconds = 0.0f;
  int kills = 0;
  int coins = 0;
  int carHealth = 0;
};

struct SessionRecording;

struct HeadlessOptions {
  int runs = 1;
  uint32_t seed = 1;
  float secondsPerRun = 90.0f;
  std::string reportPath;  // empty: no report file
  SessionRecording* record = nullptr;        // set: each run's touches and presses are added to it
  const SessionRecording* replay = nullptr;  // set: played back instead of the built-in player
};

std::vector<RunResult> RunHeadless(const HeadlessOptions& options, std::ostream& out);
// The runs as JSON, for --report.
std::string ReportJson(const std::vector<RunResult>& results, uint32_t seed);

}  // namespace app
