/*
 * Finds the game's data files and reads each one whole into memory. A read first looks for a
 * replacement registered under the name, then for the file in the data folder, which is worked out
 * anew on every such read unless one was chosen. The chosen folder and the replacements are shared
 * by the whole process, so changes affect later reads only. Failures come back as text in the
 * result, worded to follow the file's shown name.
 */
#include "platform/services/DataFiles.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace {

constexpr std::uintmax_t kMaxBytes = 1u << 20;

// Relies on Linux's /proc link to the running program; where it cannot be read the result is empty
// and Folder skips the places beside the executable.
std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

bool IsFolder(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_directory(p, ec);
}

#ifdef CONVOY_BUILD_DIR
// Whether the folder `inner` is `outer` or lies below it.
bool IsInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  // Compares whole path components after resolving links, so /a/build2 is not inside /a/build
  // although the text begins alike. A path that cannot be resolved counts as outside.
  std::error_code ec;
  const std::filesystem::path a = std::filesystem::weakly_canonical(inner, ec);
  if (ec) return false;
  const std::filesystem::path b = std::filesystem::weakly_canonical(outer, ec);
  if (ec) return false;
  auto ai = a.begin();
  for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
    if (bi->empty()) continue;  // the empty name a trailing separator leaves
    if (ai == a.end() || *ai != *bi) return false;
  }
  return true;
}
#endif

DataFiles::File ReadWhole(const std::filesystem::path& path, std::string shown) {
  DataFiles::File file;
  file.Shown = std::move(shown);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    file.Error = std::filesystem::exists(path, ec) ? "is not a file" : "is missing";
    return file;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    file.Error = "cannot be read: " + ec.message();
    return file;
  }
  // Checked before reading, so an oversized file is never loaded; exactly 1048576 bytes still
  // passes.
  if (size > kMaxBytes) {
    file.Error = "is too large to be a data file (over a megabyte)";
    return file;
  }
  std::ifstream in(path, std::ios::binary);
  file.Text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file that would not open leaves the stream failed without end-of-file, which tells it apart
  // from an empty file.
  if (!in && !in.eof()) {
    file.Text.clear();
    file.Error = "cannot be read";
    return file;
  }
  file.Found = true;
  return file;
}

}  // namespace

std::filesystem::path& DataFiles::ChosenFolder() {
  static std::filesystem::path folder;
  return folder;
}

// The transparent std::less<> lets Read search with a string_view without building a string.
std::map<std::string, std::filesystem::path, std::less<>>& DataFiles::Replacements() {
  static std::map<std::string, std::filesystem::path, std::less<>> replacements;
  return replacements;
}

std::filesystem::path DataFiles::Folder() {
  // A chosen folder is returned without checking that it exists; a wrong one shows up as missing
  // files, not as a fall back to the game's own data.
  if (!ChosenFolder().empty()) return ChosenFolder();
  const std::filesystem::path exe = ExecutableFolder();
  if (!exe.empty()) {
    if (IsFolder(exe / "data")) return exe / "data";
    // For a program in /usr/bin this is /usr/share/convoy/data.
    if (IsFolder(exe.parent_path() / "share/convoy/data")) return exe.parent_path() / "share/convoy/data";
  }
#ifdef CONVOY_SOURCE_DATA_DIR
#ifdef CONVOY_BUILD_DIR
  // Only a binary run from its build folder reads the checkout's data: an installed or packaged
  // copy reads its own, and never the folders of the machine it was built on.
  if (!exe.empty() && !IsInside(exe, CONVOY_BUILD_DIR)) return {};
#endif
  if (IsFolder(CONVOY_SOURCE_DATA_DIR)) return CONVOY_SOURCE_DATA_DIR;
#endif
  return {};
}

// An empty path brings back the automatic search.
void DataFiles::UseFolder(std::filesystem::path folder) { ChosenFolder() = std::move(folder); }

void DataFiles::Replace(std::string name, std::filesystem::path file) {
  Replacements()[std::move(name)] = std::move(file);
}

void DataFiles::ClearReplacements() { Replacements().clear(); }

DataFiles::File DataFiles::Read(std::string_view name) {
  // Replacements come first, so a replaced file can be read even when no data folder exists.
  if (const auto it = Replacements().find(name); it != Replacements().end()) {
    return ReadWhole(it->second, it->second.string());
  }
  const std::filesystem::path folder = Folder();
  // The game's own folder is "data/" to a designer; a chosen one is named in full.
  const std::string shown = ChosenFolder().empty() ? "data/" + std::string(name) : (folder / name).string();
  if (folder.empty()) {
    File file;
    file.Shown = shown;
    file.Error = "is missing (no data folder was found)";
    return file;
  }
  return ReadWhole(folder / name, shown);
}

}  // namespace engine
