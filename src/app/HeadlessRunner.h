#pragma once
// Runs the stage with no window and no sound device, played by the built-in player the way a
// person plays: start, play, then the end or win panel's button reloads the level for the next
// run, so stored progress carries from run to run. Tells how each run went: the stage, location
// and level it played, won or lost, seconds, kills, coins and car health.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/PlayerProfile.h"
#include "app/SceneKind.h"

namespace engine {
class RecordingReader;
class RecordingWriter;
}  // namespace engine

namespace app {

struct RunResult {
  int run = 0;
  bool won = false;
  bool over = false;  // the run ended (won or lost) before the time limit
  float seconds = 0.0f;
  int kills = 0;
  int coins = 0;
  int carHealth = 0;  // the rider's health in the ride
  bool ride = false;
  int stage = 0;           // "GameStage" when the run started
  int location = 0;        // "LocationIndex" when the run started
  int level = 0;           // "Level" when the run started
  std::string profile;     // the built-in player's (a replay's: the one it was recorded with)
  float bunkerAt = -1.0f;  // seconds into the run when the car entered the bunker; negative: never
  float distance = 0.0f;   // the ride's: units of road ridden
};

struct HeadlessOptions {
  int runs = 1;
  uint32_t seed = 1;
  float secondsPerRun = 90.0f;
  std::string reportPath;                     // empty: no report file
  engine::RecordingWriter* record = nullptr;  // set: each run's touches and presses are written to it
  engine::RecordingReader* replay = nullptr;  // set: played back instead of the built-in player
  std::string* replayProblem = nullptr;       // set when a recorded run could not be read again
  SceneKind scene = SceneKind::Stage;
  PlayerProfile player = PlayerProfile::Competent();
};

std::vector<RunResult> RunHeadless(const HeadlessOptions& options, std::ostream& out);
// One run's line, as printed.
std::string RunLine(const RunResult& r);
// The runs as JSON, for --report.
std::string ReportJson(const std::vector<RunResult>& results, uint32_t seed);

}  // namespace app
