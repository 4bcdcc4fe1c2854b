/*
 * Puts a file or folder of the user's in place of the shipped game data, and takes it out again
 * when the object is destroyed. Use registers the path with the process-wide DataFiles and then
 * reloads the content, since data already read would not change by itself.
 */
#include "app/DataOverride.h"

#include "content/GameData.h"
#include "platform/services/DataFiles.h"
#include "platform/services/Paths.h"

namespace app {

std::string DataFileFor(const std::string& fileName) {
  for (const auto& [name, text] : content::BuiltInDataFiles()) {
    // "rows.json" gives the stem "rows". The dash is required, so "rows-wide.json" matches and
    // "rowswide.json" does not.
    const std::string stem = name.substr(0, name.size() - std::string(".json").size());
    if (fileName == name || (fileName.starts_with(stem + "-") && fileName.ends_with(".json"))) return name;
  }
  return {};
}

DataOverride::Outcome DataOverride::Use(const std::string& path, std::string* error) {
  const engine::PathKind kind = engine::KindOfPath(path);
  if (kind == engine::PathKind::Folder) {
    engine::DataFiles::UseFolder(path);
  } else {
    // The name is checked before existence, so a missing file with a wrong name is reported as
    // WrongName.
    const std::string name = DataFileFor(engine::FileNameOf(path));
    if (name.empty()) {
      std::string names;
      for (const auto& [file, text] : content::BuiltInDataFiles()) names += (names.empty() ? "" : ", ") + file;
      *error = "--data needs a data file named after the one it replaces (" + names + "), or a folder of them, not \"" +
               path + "\"";
      return Outcome::WrongName;
    }
    if (kind != engine::PathKind::File) {
      *error = "--data " + path + (kind == engine::PathKind::Other ? " is not a file" : " does not exist");
      return Outcome::Unreadable;
    }
    engine::DataFiles::Replace(name, path);
  }
  used_ = true;
  content::ReloadData();
  return Outcome::Used;
}

DataOverride::~DataOverride() {
  if (!used_) return;
  engine::DataFiles::ClearReplacements();
  engine::DataFiles::UseFolder({});
  content::ReloadData();
}

}  // namespace app
