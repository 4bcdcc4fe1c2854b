#include "app/DataFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <system_error>

#include "app/UnsavedSettingsStore.h"
#include "platform/services/FileSettingsStore.h"
#include "platform/services/JsonLinesFile.h"
#include "platform/services/MobileAnalytics.h"
#include "platform/services/SocialSdk.h"
#include "platform/services/StoredSettings.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserSettingsStore.h"
#endif

namespace app {
namespace fs = std::filesystem;

DataFolder PrepareDataFolder(const fs::path& dir) {
  DataFolder folder;
  folder.dir = dir;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    folder.problem = "it cannot be made: " + ec.message();
    return folder;
  }
  if (!fs::is_directory(dir, ec)) {
    folder.problem = "it is not a folder";
    return folder;
  }
  const fs::path probe = dir / (".write-check-" + std::to_string(::getpid()));
  std::FILE* f = std::fopen(probe.c_str(), "w");
  if (!f) {
    folder.problem = std::string("nothing can be written there: ") + std::strerror(errno);
    return folder;
  }
  const bool written = std::fputs("ok\n", f) >= 0;
  const bool closed = std::fclose(f) == 0;
  fs::remove(probe, ec);
  if (!written || !closed) {
    folder.problem = "writing there failed";
    return folder;
  }
  folder.writable = true;
  return folder;
}

void UseDataFolder(const DataFolder& folder, engine::FileSettingsStore::Mode mode, std::ostream& warnings) {
  auto social = std::make_shared<engine::SocialSdkRecorder>();
  auto mobile = std::make_shared<engine::MobileAnalyticsRecorder>();
  social->SetKeepEvents(false);
  mobile->SetKeepEvents(false);
  if (folder.writable && mode == engine::FileSettingsStore::Mode::ReadOnly) {
    engine::StoredSettings::Use(std::make_shared<engine::FileSettingsStore>(folder.dir, mode));
  } else if (folder.writable) {
#ifdef __EMSCRIPTEN__
    // The page keeps the data folder in IndexedDB; each change is flushed there.
    engine::StoredSettings::Use(std::make_shared<engine::BrowserSettingsStore>(folder.dir));
#else
    engine::StoredSettings::Use(std::make_shared<engine::FileSettingsStore>(folder.dir, mode));
#endif
    social->SetFile(std::make_shared<engine::JsonLinesFile>(folder.dir / "analytics" / "social-events.jsonl"));
    mobile->SetFile(std::make_shared<engine::JsonLinesFile>(folder.dir / "analytics" / "mobile-events.jsonl"));
  } else {
    warnings << "convoy: warning: the data folder " << folder.dir << " cannot be used (" << folder.problem
             << "); playing on, but progress, coins, the sound switch and analytics will not be saved this session\n";
    std::shared_ptr<const engine::SettingsStore> saved;
    std::error_code ec;
    if (fs::is_regular_file(folder.dir / "settings.txt", ec))
      saved = std::make_shared<engine::FileSettingsStore>(folder.dir);
    engine::StoredSettings::Use(std::make_shared<UnsavedSettingsStore>(saved));
  }
  engine::SocialSdk::Use(social);
  engine::MobileAnalytics::Use(mobile);
}

}  // namespace app
