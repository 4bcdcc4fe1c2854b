// libFuzzer target for the data files: whatever bytes a data file holds (the first byte picks
// which file), loading never crashes and says at most one warning; a file that warns leaves every
// value built in, and a file that loads writes back to a text that loads again, silently, to
// exactly the same values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/GameData.h"

namespace {

using content::GameData;
using engine::DataFiles;

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "data fuzz: %s\n", what);
  std::abort();
}

// Loads with the file `name` holding `text`; every other file is missing (and warns).
GameData LoadWith(const std::string& name, std::string_view text, std::vector<std::string>& warnings) {
  return content::LoadGameData(
      [&](std::string_view asked) {
        DataFiles::File file;
        file.Shown = "data/" + std::string(asked);
        file.Found = asked == name;
        if (file.Found) file.Text = std::string(text);
        if (!file.Found) file.Error = "is missing";
        return file;
      },
      warnings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const auto files = content::BuiltInDataFiles();
  const size_t subject = data[0] % files.size();
  const std::string& name = files[subject].first;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t othersMissing = files.size() - 1;

  std::vector<std::string> warnings;
  const GameData loaded = LoadWith(name, text, warnings);
  Check(warnings.size() == othersMissing || warnings.size() == othersMissing + 1, "more than one warning a file");
  if (warnings.size() > othersMissing) {
    Check(loaded == GameData{}, "a file that warned changed a value");
    return 0;
  }
  const auto written = content::DataFileTexts(loaded);
  std::vector<std::string> again;
  const GameData reloaded = LoadWith(name, written[subject].second, again);
  Check(again.size() == othersMissing, "a file written from loaded values drew a warning");
  Check(reloaded == loaded, "a file written from loaded values read back differently");
  return 0;
}
