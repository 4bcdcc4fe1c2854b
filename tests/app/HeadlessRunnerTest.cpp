// Headless runs are a pure function of the seed: the same seeds play to the same report. The
// expected report was recorded from `convoy --headless --runs 3 --seed 1 --frames 1200 --report`;
// engine work that is meant to change only speed (physics filtering, pools, the frame's loops)
// must leave it as it is. A change to the stage's content or tuning records it anew.
#include "app/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/TestWorld.h"

namespace {

TEST(HeadlessRunnerTest, TheSameSeedsPlayToTheRecordedReport) {
  testing_support::TestWorld testWorld;  // in-memory settings, sound and haptics recorders
  app::HeadlessOptions options;
  options.runs = 3;
  options.seed = 1;
  options.secondsPerRun = 1200.0f / 60.0f;
  std::ostringstream lines;
  const std::vector<app::RunResult> results = app::RunHeadless(options, lines);
  EXPECT_EQ(app::ReportJson(results, options.seed),
            "{\"seed\": 1, \"runs\": ["
            "{\"run\": 1, \"result\": \"survived\", \"seconds\": 19.52, \"kills\": 21, \"coins\": 0, \"carHealth\": 30}, "
            "{\"run\": 2, \"result\": \"lost\", \"seconds\": 3.32, \"kills\": 2, \"coins\": 0, \"carHealth\": -5}, "
            "{\"run\": 3, \"result\": \"survived\", \"seconds\": 19.52, \"kills\": 25, \"coins\": 0, \"carHealth\": 100}]}\n")
      << lines.str();
}

}  // namespace
