/*
 * Asks fontconfig which font file best matches a family name and returns its path if it passes a
 * check. Find runs the query, then Usable tests the answer; with no answer, or one that fails, the
 * caller's fallback path comes back untested.
 */
#include "platform/sdl/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

#include "platform/base/Log.h"

namespace engine {
namespace {

bool Usable(const std::string& path) {
  std::error_code ec;
  // With the error_code form a path that cannot be examined gives false here instead of throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const std::string ext = std::filesystem::path(path).extension().string();
  // The font reader takes TrueType outlines; an OpenType file with them reads as well.
  return ext == ".ttf" || ext == ".TTF" || ext == ".otf";
}

}  // namespace

std::string FontLookup::Find(const std::string& family, const std::string& fallback) {
  std::string found;
  if (FcConfig* config = FcInitLoadConfigAndFonts()) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern) {
      FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
      FcConfigSubstitute(config, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
          // The string belongs to match, so it is copied into found before FcPatternDestroy frees
          // it.
          found = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
      }
      FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
  }
  if (!found.empty() && Usable(found)) return found;
  if (!found.empty()) Log::Info("Font: fontconfig offered " + found + ", which cannot be read; using " + fallback);
  return fallback;
}

}  // namespace engine
