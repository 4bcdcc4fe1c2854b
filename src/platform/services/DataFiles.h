#pragma once
// Where the game's data files (the tuning a designer edits: data/*.json) come from, and reading
// one. The folder is, in order: the one set with UseFolder, a "data" folder beside the
// executable, the installed share/convoy/data beside the executable's bin/, and the source
// checkout's data folder (for builds and tests run from the checkout). One file may be
// replaced by another (a balance run's variant). Everything that reads data files goes through
// Read, so a build that carries its data inside (the browser's) changes only this.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class DataFiles {
 public:
  struct File {
    bool Found = false;
    std::string Text;
    std::string Shown;  // how messages name it: "data/rows.json", or the chosen folder's or replacing file's path
    std::string Error;  // why it was not found or could not be read
  };

  // The file `name` ("rows.json"), read whole. Files beyond a megabyte are refused: no data
  // file comes near it, and a damaged one should not fill the memory.
  static File Read(std::string_view name);

  // The folder the files are read from, found as above; empty when there is none.
  static std::filesystem::path Folder();
  // Sets the folder (empty: find it again as above).
  static void UseFolder(std::filesystem::path folder);
  // Reads `file` in place of the data file `name`; ClearReplacements undoes every one.
  static void Replace(std::string name, std::filesystem::path file);
  static void ClearReplacements();

 private:
  static std::filesystem::path& ChosenFolder();
  static std::map<std::string, std::filesystem::path, std::less<>>& Replacements();
};

}  // namespace engine
