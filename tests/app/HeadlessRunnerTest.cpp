// Headless runs are a pure function of the seed: the same seeds play to the same report. The
// expected runs were recorded from
//   convoy --headless --runs 3 --seed 1 --frames 3600 --data-dir <empty folder> --report FILE
// Engine work that is meant to change only speed (physics filtering, pools, the frame's loops)
// must leave them as they are; a change to the stage's content or tuning records them anew.
// Recorded anew when a body of one collider stopped going through Bullet's compound shape (its
// contacts now come from the convex algorithms directly, in another order, and Bullet's body
// stands at the shape): every run is still won unharmed, with other kills and coins.
// Recorded anew when the enemies' bikes stopped hearing their own contacts (their calls did
// nothing): pairs of bikes side by side no longer go through the narrow phase, so Bullet keeps
// fewer manifolds and solves the rest in another order; run 2 ends with 27 kills instead of 28,
// every run still won unharmed.
// Recorded anew when each location got its own road (the first location's sweeping bends in place
// of the one oval loop): every run is still won unharmed, the car in the bunker within a frame or
// two of before, with other kills and coins.
// Recorded anew when a location's share of the bikers' speed started to count (the start of
// spawning used to bring back the level's own speed) and the first location's bikers came to ride
// a little quicker than the level's: every run is still won unharmed, the car in the bunker within
// a frame of before, more kills (27/35/39 instead of 17/26/30) and run 1 ending a second sooner.
#include "app/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/TestWorld.h"

namespace {

TEST(HeadlessRunnerTest, TheSameSeedsPlayToTheRecordedReport) {
  testing_support::TestWorld testWorld;  // in-memory settings, sound and haptics recorders
  app::HeadlessOptions options;
  options.runs = 3;
  options.seed = 1;
  options.secondsPerRun = 3600.0f / 60.0f;
  std::ostringstream lines;
  const std::vector<app::RunResult> results = app::RunHeadless(options, lines);
  const auto report = nlohmann::json::parse(app::ReportJson(results, options.seed));
  const auto expected = nlohmann::json::parse(R"({"seed": 1, "runs": [
    {"run": 1, "stage": 1, "location": 0, "level": 1, "result": "won", "seconds": 33.9, "kills": 27, "coins": 128, "carHealth": 100, "profile": "competent", "bunkerAt": 30.88},
    {"run": 2, "stage": 2, "location": 0, "level": 2, "result": "won", "seconds": 34.92, "kills": 35, "coins": 72, "carHealth": 100, "profile": "competent", "bunkerAt": 30.9},
    {"run": 3, "stage": 3, "location": 0, "level": 3, "result": "won", "seconds": 34.9, "kills": 39, "coins": 69, "carHealth": 100, "profile": "competent", "bunkerAt": 30.88}]})");
  EXPECT_EQ(report, expected) << lines.str();
}

}  // namespace
