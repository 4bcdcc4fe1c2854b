#pragma once
// The data folder of a session: where stored settings and the local analytics files go. It is
// made and tried with a real write at start-up; one that cannot be written is reported once, and
// the session plays on with what it could read, saving nothing.
#include <iosfwd>
#include <string>

#include "app/SavingNotice.h"
#include "platform/services/FileSettingsStore.h"

namespace app {

struct DataFolder {
  std::string dir;
  bool writable = false;
  std::string problem;  // why it cannot be written, when it cannot
};

// How the game's settings store writes: from a thread of its own, a moment's changes at a time,
// so no frame waits for the disk.
engine::FileSettingsStore::Saving GameSaving();

// Makes `dir` if needed and checks that a file can be written there.
DataFolder PrepareDataFolder(const std::string& dir);
// Installs the stored settings and both analytics SDKs for `folder`; an unwritable folder gets
// its one warning on `warnings` and the in-game notice. A read-only session (another copy owns the folder) reads the
// settings and writes nothing there, analytics included.
void UseDataFolder(const DataFolder& folder, engine::FileSettingsStore::Mode mode, std::ostream& warnings);

}  // namespace app
