// convoy: the game's executable.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"
#include "platform/services/FileSettingsStore.h"
#include "platform/services/Log.h"
#include "platform/services/StoredSettings.h"

namespace {

// Serves --headless and also stands in when no window opens. The result is the process exit code,
// 1 when the report could not be written.
int RunHeadlessMode(const app::Options& options) {
  app::HeadlessOptions headless;
  headless.runs = options.runs;
  headless.seed = options.seed.value_or(1);
  // Frames count at 60 a second, so 5400 frames make a 90-second run; without the option the
  // default length stands.
  if (options.frames) headless.secondsPerRun = static_cast<float>(*options.frames) / 60.0f;
  const auto results = app::RunHeadless(headless, std::cout);
  if (!options.reportPath.empty()) {
    std::ofstream report(options.reportPath);
    report << app::ReportJson(results, headless.seed);
    // A failed open leaves the stream failed through the write, so this test also catches a path
    // that cannot be opened.
    if (!report) {
      std::cerr << "convoy: could not write the report to " << options.reportPath << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::cerr << "convoy: " << parsed.error << "\n\n" << app::Usage();
    return 2;
  }
  const app::Options& options = parsed.options;
  if (options.help) {
    std::cout << app::Usage();
    return 0;
  }

  const std::filesystem::path dataDir =
      options.dataDir.empty() ? engine::DefaultDataDir() : std::filesystem::path(options.dataDir);
  // Installed before either mode starts, so headless runs and the window find the same store.
  engine::StoredSettings::Use(std::make_shared<engine::FileSettingsStore>(dataDir));

  if (options.headless) return RunHeadlessMode(options);

  app::WindowRun run;
  run.seed = options.seed.value_or(1);
  run.screenshotPath = options.screenshotPath;
  run.gunFxPanel = options.gunFxPanel;
  // Here the count sets the frame a screenshot is taken at, not a run's length as in headless
  // mode.
  if (options.frames) run.screenshotFrames = *options.frames;
  std::string message;
  switch (app::RunWindow(run, &message)) {
    case app::WindowOutcome::Done:
      if (!message.empty()) std::cout << "convoy: " << message << "\n";
      return 0;
    case app::WindowOutcome::Failed:
      std::cerr << "convoy: " << message << "\n";
      return 1;
    case app::WindowOutcome::NoDisplay:
      // A headless run yields no picture, so a screenshot request fails here; otherwise the same
      // options, seed and run count included, go to headless play.
      if (!options.screenshotPath.empty()) {
        std::cerr << "convoy: no window for the screenshot: " << message << "\n";
        return 1;
      }
      std::cout << "convoy: no display (" << message << "); playing headless instead (convoy --headless)\n";
      return RunHeadlessMode(options);
  }
  return 1;
}
