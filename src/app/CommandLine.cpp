#include "app/CommandLine.h"

#include <charconv>
#include <limits>

namespace app {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out, long long min, long long max) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) return false;
  out = static_cast<T>(value);
  return true;
}

}  // namespace

std::string Usage() {
  return "usage: convoy [options]\n"
         "  (no options)         play in a window; falls back to a headless run without a display\n"
         "  --headless           no window and no sound device: the built-in player plays\n"
         "  --autoplay           the same as --headless\n"
         "  --runs N             headless: play N runs one after another (default 1)\n"
         "  --report FILE        headless: also write the runs to FILE as JSON\n"
         "  --screenshot FILE    render the stage and save the last frame as a PNG\n"
         "  --frames N           frames before the screenshot (default 300), or a headless\n"
         "                       run's frame limit at 60 a second (default 5400)\n"
         "  --seed S             seed of the random source, so a run can be repeated exactly\n"
         "  --data-dir DIR       folder for stored settings (default $XDG_DATA_HOME/convoy,\n"
         "                       else ~/.local/share/convoy)\n"
         "  --gun-fx-panel       window: start with the gun effects panel shown (F3 toggles it)\n"
         "  --help               show this help\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string text;
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        result.error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--gun-fx-panel") {
      o.gunFxPanel = true;
    } else if (arg == "--headless" || arg == "--autoplay") {
      o.headless = true;
    } else if (arg == "--runs") {
      if (!value(text)) break;
      if (!ParseNumber(text, o.runs, 1, 100000)) {
        result.error = "--runs needs a whole number from 1 to 100000, not \"" + text + "\"";
        break;
      }
    } else if (arg == "--frames") {
      if (!value(text)) break;
      int frames = 0;
      if (!ParseNumber(text, frames, 1, std::numeric_limits<int>::max())) {
        result.error = "--frames needs a whole number of at least 1, not \"" + text + "\"";
        break;
      }
      o.frames = frames;
    } else if (arg == "--seed") {
      if (!value(text)) break;
      uint32_t seed = 0;
      if (!ParseNumber(text, seed, 0, std::numeric_limits<uint32_t>::max())) {
        result.error = "--seed needs a whole number from 0 to 4294967295, not \"" + text + "\"";
        break;
      }
      o.seed = seed;
    } else if (arg == "--data-dir") {
      if (!value(o.dataDir)) break;
    } else if (arg == "--report") {
      if (!value(o.reportPath)) break;
    } else if (arg == "--screenshot") {
      if (!value(o.screenshotPath)) break;
    } else {
      result.error = "unknown option \"" + arg + "\"";
      break;
    }
  }
  return result;
}

}  // namespace app
