#include "app/CommandLine.h"

#include <charconv>
#include <limits>

namespace app {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out, T min, T max) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < static_cast<long long>(min) ||
      value > static_cast<long long>(max)) {
    return false;
  }
  out = static_cast<T>(value);
  return true;
}

}  // namespace

std::string Usage() {
  return "usage: convoy [options]\n"
         "  --headless        run without a window or sound device (the demo run)\n"
         "  --frames N        frames to run, at 60 a second (default 600)\n"
         "  --seed S          seed of the random source, so a run can be repeated exactly\n"
         "  --data-dir DIR    folder for stored settings (default $XDG_DATA_HOME/convoy,\n"
         "                    else ~/.local/share/convoy)\n"
         "  --help            show this help\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        result.error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--frames") {
      if (!value(text)) break;
      if (!ParseNumber(text, o.frames, 1, std::numeric_limits<int>::max())) {
        result.error = "--frames needs a whole number of at least 1, not \"" + text + "\"";
        break;
      }
    } else if (arg == "--seed") {
      if (!value(text)) break;
      uint32_t seed = 0;
      if (!ParseNumber(text, seed, 0u, std::numeric_limits<uint32_t>::max())) {
        result.error = "--seed needs a whole number from 0 to 4294967295, not \"" + text + "\"";
        break;
      }
      o.seed = seed;
    } else if (arg == "--data-dir") {
      if (!value(o.dataDir)) break;
      if (o.dataDir.empty()) {
        result.error = "--data-dir needs a folder";
        break;
      }
    } else {
      result.error = "unknown option \"" + arg + "\"";
      break;
    }
  }
  return result;
}

}  // namespace app
