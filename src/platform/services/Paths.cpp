/*
 * Answers questions about text paths through std::filesystem; only KindOfPath looks at the disk.
 */
#include "platform/services/Paths.h"

#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

PathKind KindOfPath(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::is_directory(status)) return PathKind::Folder;
  if (fs::is_regular_file(status)) return PathKind::File;
  return fs::exists(status) ? PathKind::Other : PathKind::Missing;
}

std::string FileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

// An absolute `relative` replaces `folder` instead of being joined to it: on POSIX, "data" and
// "/tmp/a" give "/tmp/a".
std::string PathInFolder(const std::string& folder, const std::string& relative) {
  return (fs::path(folder) / relative).string();
}

}  // namespace engine
