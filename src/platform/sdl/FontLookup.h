#pragma once
// Finds the interface font through fontconfig, so the game draws with what the system has
// installed wherever it keeps it; the Debian path the game was built with is the fallback.
#include <string>

namespace engine {

class FontLookup {
 public:
  static constexpr const char* kFamily = "DejaVu Sans";

  // The file of `family` (or of what fontconfig offers in its place, as long as it is a TrueType
  // file that exists), else `fallback`.
  static std::string Find(const std::string& family, const std::string& fallback);
};

}  // namespace engine
