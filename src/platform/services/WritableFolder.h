#pragma once
// Makes a folder when it is missing and proves a file can be written in it, with a real write to a
// fresh file of its own (made with O_EXCL, so nothing already there, a link least of all, is
// opened or truncated) that is removed again.
#include <filesystem>
#include <string>

namespace engine {

struct FolderCheck {
  bool writable = false;
  std::string problem;  // why it cannot be written, when it cannot
};

FolderCheck CheckWritableFolder(const std::filesystem::path& dir);

}  // namespace engine
