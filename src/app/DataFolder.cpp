/*
 * Tries the data folder and installs the settings store and both analytics recorders to suit it.
 * PrepareDataFolder gives the verdict, and UseDataFolder combines it with the caller's mode: a
 * writable folder is saved to, a read-only session just reads it, and an unwritable one gets a
 * store that saves nothing. The installed services are process-wide and replace whatever was
 * there.
 */
#include "app/DataFolder.h"

#include <iomanip>
#include <memory>
#include <ostream>

#include "app/UnsavedSettingsStore.h"
#include "platform/services/FileSettingsStore.h"
#include "platform/services/JsonLinesFile.h"
#include "platform/services/MobileAnalytics.h"
#include "platform/services/Paths.h"
#include "platform/services/SocialSdk.h"
#include "platform/services/StoredSettings.h"
#include "platform/services/WritableFolder.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserSettingsStore.h"
#endif

namespace app {
DataFolder PrepareDataFolder(const std::string& dir) {
  const engine::FolderCheck check = engine::CheckWritableFolder(dir);
  return {dir, check.writable, check.problem};
}

engine::FileSettingsStore::Saving GameSaving() {
  engine::FileSettingsStore::Saving saving;
  saving.inBackground = true;
  return saving;
}

void UseDataFolder(const DataFolder& folder, engine::FileSettingsStore::Mode mode, std::ostream& warnings) {
  auto social = std::make_shared<engine::SocialSdkRecorder>();
  auto mobile = std::make_shared<engine::MobileAnalyticsRecorder>();
  social->SetKeepEvents(false);
  mobile->SetKeepEvents(false);
  // Neither this branch nor the unwritable one gives the recorders a file. As they also keep no
  // events in memory, analytics are dropped in both cases.
  if (folder.writable && mode == engine::FileSettingsStore::Mode::ReadOnly) {
    engine::StoredSettings::Use(std::make_shared<engine::FileSettingsStore>(folder.dir, mode));
  } else if (folder.writable) {
#ifdef __EMSCRIPTEN__
    // The page keeps the data folder in IndexedDB; each change is flushed there.
    engine::StoredSettings::Use(std::make_shared<engine::BrowserSettingsStore>(folder.dir));
#else
    engine::StoredSettings::Use(std::make_shared<engine::FileSettingsStore>(folder.dir, mode, GameSaving()));
#endif
    social->SetFile(
        std::make_shared<engine::JsonLinesFile>(engine::PathInFolder(folder.dir, "analytics/social-events.jsonl")));
    mobile->SetFile(
        std::make_shared<engine::JsonLinesFile>(engine::PathInFolder(folder.dir, "analytics/mobile-events.jsonl")));
  } else {
    warnings << "convoy: warning: the data folder " << std::quoted(folder.dir) << " cannot be used (" << folder.problem
             << "); playing on, but progress, coins, the sound switch and analytics will not be saved this session\n";
    // Whatever it already holds is read (a missing file reads as no settings); nothing is written.
    engine::StoredSettings::Use(std::make_shared<UnsavedSettingsStore>(
        std::make_shared<engine::FileSettingsStore>(folder.dir, engine::FileSettingsStore::Mode::ReadOnly)));
    // Callers that clear the notice must do so before UseDataFolder, as UseTheDataFolder does, or
    // this text is lost.
    SetSavingNotice("Playing without saving: the data folder cannot be written");
  }
  // Installed last, with their files already attached, so that no event reaches a recorder that
  // has nowhere to write it.
  engine::SocialSdk::Use(social);
  engine::MobileAnalytics::Use(mobile);
}

}  // namespace app
