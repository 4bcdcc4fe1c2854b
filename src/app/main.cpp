// convoy: the game's executable.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessDemo.h"
#include "platform/services/FileSettingsStore.h"
#include "platform/services/StoredSettings.h"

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

  const std::filesystem::path dataDir = options.dataDir.empty() ? engine::DefaultDataDir() : std::filesystem::path(options.dataDir);
  engine::StoredSettings::Use(std::make_shared<engine::FileSettingsStore>(dataDir));

  if (!options.headless) {
    std::cout << "convoy: the window is not built yet; running the headless demo.\n";
  }
  app::RunHeadlessDemo(options.frames, options.seed.value_or(1), std::cout);
  return 0;
}
