// The browser's font lookup, behind FontLookup: there is no fontconfig in the page, and the font
// comes embedded with the game at the path it was built with.
#include <filesystem>

#include "platform/sdl/FontLookup.h"

namespace engine {

// The one font there is stands for every family asked for.
std::string FontLookup::Find(const std::string& /*family*/, const std::string& fallback) { return fallback; }

}  // namespace engine
