#include "platform/web/BrowserSettingsStore.h"

#include <emscripten.h>

#include <utility>

// One flush at a time: IndexedDB copies are whole-folder, so a change made during one is caught
// by the one run after it. `Module.convoyStorageBusy` tells the page (and its test) that a flush
// is under way.
EM_JS(void, convoy_flush_storage, (), {
  if (!Module.convoyStorageMounted) return;  // no IndexedDB here (node, or the browser refused it)
  if (Module.convoyStorageBusy) {
    Module.convoyStorageAgain = true;
    return;
  }
  Module.convoyStorageBusy = true;
  var done = function(error) {
    if (error) console.warn("convoy: the stored settings could not be saved in the browser: " + error);
    if (Module.convoyStorageAgain) {
      Module.convoyStorageAgain = false;
      FS.syncfs(false, done);
    } else {
      Module.convoyStorageBusy = false;
    }
  };
  FS.syncfs(false, done);
});

namespace engine {

BrowserSettingsStore::BrowserSettingsStore(std::filesystem::path dataDir) : file_(std::move(dataDir)) {}

bool BrowserSettingsStore::HasKey(std::string_view key) const { return file_.HasKey(key); }

int32_t BrowserSettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  return file_.GetInt(key, defaultValue);
}

void BrowserSettingsStore::SetInt(std::string_view key, int32_t value) {
  // The game writes some values again unchanged; those need no copy to IndexedDB.
  const bool same = file_.HasKey(key) && file_.GetInt(key, 0) == value;
  file_.SetInt(key, value);
  if (!same) CopyToBrowserStorage();
}

void BrowserSettingsStore::DeleteKey(std::string_view key) {
  file_.DeleteKey(key);
  CopyToBrowserStorage();
}

void BrowserSettingsStore::DeleteAll() {
  file_.DeleteAll();
  CopyToBrowserStorage();
}

void BrowserSettingsStore::CopyToBrowserStorage() { convoy_flush_storage(); }

}  // namespace engine
