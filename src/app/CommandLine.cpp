#include "app/CommandLine.h"

#include "app/PlayerProfile.h"

#include <charconv>
#include <limits>
#include <set>

namespace app {
namespace {

bool ParseNumber(const std::string& text, long long& out, long long min, long long max) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) return false;
  out = value;
  return true;
}

std::string Check(Options& o, const std::set<std::string>& given) {
  if (o.help || o.version) return {};
  if (o.scene == SceneKind::Ride && (given.count("--record") || given.count("--replay"))) {
    return "--scene ride cannot be recorded or replayed: recordings are of the gunship stage";
  }
  const bool screenshot = given.count("--screenshot") > 0;
  if (given.count("--watch") && !given.count("--replay")) return "--watch shows a recording: add --replay FILE";
  if (given.count("--replay")) {
    // The recording fixes the seed, the runs and their frame limit; a screenshot of it picks a frame.
    for (const char* fixed : {"--record", "--runs", "--seed"}) {
      if (given.count(fixed)) return std::string(fixed) + " cannot be used with --replay: the recording sets it";
    }
    if (given.count("--frames") && !screenshot) {
      return "--frames cannot be used with --replay: the recording sets it (except for --screenshot)";
    }
    const bool window = o.watch || screenshot;
    if (window && o.headless) {
      return "--watch and --screenshot show the replay in a window and cannot be used with --headless";
    }
    if (o.watch && screenshot) return "--watch cannot be used with --screenshot";
    if (window && given.count("--report")) {
      return "--report is for headless runs and cannot be used with --watch or --screenshot";
    }
    o.headless = !window;
    return {};
  }
  if (!o.recordPath.empty() && o.recordPath == o.reportPath) return "--record and --report cannot write the same file";
  if (given.count("--record") && screenshot) return "--record cannot be used with --screenshot";
  if (o.headless && screenshot) return "--screenshot draws the stage in a window and cannot be used with --headless";
  for (const char* headlessOnly : {"--runs", "--report"}) {
    if (given.count(headlessOnly) == 0) continue;
    if (screenshot) return std::string(headlessOnly) + " cannot be used with --screenshot";
    if (!o.headless) return std::string(headlessOnly) + " is for headless runs: add --headless";
  }
  if (o.fps && o.headless) return "--fps shows the frame rate in the window and cannot be used with --headless";
  if (o.gunFxPanel && o.headless)
    return "--gun-fx-panel shows a panel in the window and cannot be used with --headless";
  if (o.gunFxPanel && o.scene == SceneKind::Ride) return "--gun-fx-panel tunes the gun, and the ride has no gun";
  if (o.windowSize && o.headless) return "--window sizes the window and cannot be used with --headless";
  if (given.count("--frames") && !o.headless && !screenshot) {
    return "--frames needs --headless (a run's frame limit) or --screenshot (frames before the picture)";
  }
  return {};
}

}  // namespace

std::string Usage() {
  return "usage: convoy [options]\n"
         "  (no options)         play in a window; falls back to a headless run without a display\n"
         "  --headless           no window and no sound device: the built-in player plays\n"
         "  --autoplay           the same as --headless\n"
         "  --runs N             headless: play N runs one after another (default 1)\n"
         "  --report FILE        headless: also write the runs to FILE as JSON\n"
         "  --screenshot FILE    render the stage in a window and save the last frame as a PNG\n"
         "  --frames N           frames before the screenshot (default 300), or a headless\n"
         "                       run's frame limit at 60 a second (default 5400), at most 5184000\n"
         "  --seed S             seed of the random source, so a run can be repeated exactly\n"
         "  --record FILE        headless: also write the runs' touches and presses to FILE\n"
         "  --replay FILE        play a recording back headless, to the same runs and report\n"
         "  --watch              with --replay: show its first run in the window instead; with\n"
         "                       --screenshot instead, save the frame given by --frames\n"
         "  --data-dir DIR       folder for stored settings (default $XDG_DATA_HOME/convoy,\n"
         "                       else ~/.local/share/convoy)\n"
         "  --data PATH          a tuning file read in place of the shipped one it is named\n"
         "                       after (rows.json, or rows-wide.json for a variant), or a\n"
         "                       folder of them in place of the game's data folder\n"
         "  --gun-fx-panel       window: start with the gun effects panel shown (F3 toggles it)\n"
         "  --fps                window: show the frame rate (F2 toggles it)\n"
         "  --scene NAME         stage (the gunship, default) or ride (ride a biker through the rows)\n"
         "  --player NAME        the built-in player: novice, competent (default) or expert\n"
         "  --window WxH         the window's size in pixels, as in --window 1280x720 (default\n"
         "                       540x960); the picture keeps its shape with bars beside or above it\n"
         "  --version            print the game's version\n"
         "  --help               show this help\n"
         "A value may also be joined to its option, as in --report=FILE; that is the only way to\n"
         "give a value that starts with \"--\".\n";
}

std::string VersionLine() { return std::string("convoy ") + CONVOY_VERSION + "\n"; }

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  std::set<std::string> given;
  for (size_t i = 0; i < args.size() && result.error.empty(); ++i) {
    std::string name = args[i];
    std::optional<std::string> joined;
    if (name.starts_with("--")) {
      if (const size_t eq = name.find('='); eq != std::string::npos) {
        joined = name.substr(eq + 1);
        name.resize(eq);
      }
    }
    if (name != "-h" && !given.insert(name).second && name != "--headless" && name != "--autoplay") {
      result.error = name + " is given more than once";
      break;
    }
    std::string text;
    auto value = [&](std::string& out) {
      if (joined) {
        out = *joined;
      } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
        out = args[++i];
      } else {
        result.error = name + " needs a value";
        if (i + 1 < args.size())
          result.error += " (write " + name + "=" + args[i + 1] + " for a value starting with --)";
        return false;
      }
      if (out.empty()) {
        result.error = name + " needs a value that is not empty";
        return false;
      }
      return true;
    };
    auto number = [&](long long min, long long max, const char* wanted, long long& out) {
      if (!value(text)) return false;
      if (!ParseNumber(text, out, min, max)) {
        result.error = name;
        result.error.append(" needs ").append(wanted).append(", not \"").append(text).append("\"");
        return false;
      }
      return true;
    };
    auto takesNoValue = [&] {
      if (joined) result.error = name + " takes no value";
      return !joined;
    };
    long long n = 0;
    if (name == "--help" || name == "-h") {
      if (takesNoValue()) o.help = true;
    } else if (name == "--version") {
      if (takesNoValue()) o.version = true;
    } else if (name == "--headless" || name == "--autoplay") {
      if (takesNoValue()) o.headless = true;
    } else if (name == "--gun-fx-panel") {
      if (takesNoValue()) o.gunFxPanel = true;
    } else if (name == "--fps") {
      if (takesNoValue()) o.fps = true;
    } else if (name == "--watch") {
      if (takesNoValue()) o.watch = true;
    } else if (name == "--runs") {
      if (number(1, 100000, "a whole number from 1 to 100000", n)) o.runs = static_cast<int>(n);
    } else if (name == "--frames") {
      if (number(1, kMaxFrames, "a whole number from 1 to 5184000", n)) o.frames = static_cast<int>(n);
    } else if (name == "--seed") {
      if (number(0, std::numeric_limits<uint32_t>::max(), "a whole number from 0 to 4294967295", n)) {
        o.seed = static_cast<uint32_t>(n);
      }
    } else if (name == "--data-dir") {
      value(o.dataDir);
    } else if (name == "--data") {
      value(o.dataPath);
    } else if (name == "--report") {
      value(o.reportPath);
    } else if (name == "--screenshot") {
      value(o.screenshotPath);
    } else if (name == "--record") {
      value(o.recordPath);
    } else if (name == "--replay") {
      value(o.replayPath);
    } else if (name == "--scene") {
      if (value(text)) {
        if (text == "stage") {
          o.scene = SceneKind::Stage;
        } else if (text == "ride") {
          o.scene = SceneKind::Ride;
        } else {
          result.error = "--scene needs stage or ride, not \"" + text + "\"";
        }
      }
    } else if (name == "--player") {
      if (value(o.player) && !PlayerProfile::Find(o.player)) {
        result.error = "--player needs novice, competent or expert, not \"" + o.player + "\"";
      }
    } else if (name == "--window") {
      if (value(text)) {
        const size_t x = text.find('x');
        long long w = 0, h = 0;
        if (x == std::string::npos || !ParseNumber(text.substr(0, x), w, 1, kMaxWindowSide) ||
            !ParseNumber(text.substr(x + 1), h, 1, kMaxWindowSide)) {
          result.error = name;
          result.error += " needs a size like 1280x720, each side from 1 to ";
          result.error += std::to_string(kMaxWindowSide);
          result.error += ", not \"" + text + "\"";
        } else {
          o.windowSize = std::pair<int, int>(static_cast<int>(w), static_cast<int>(h));
        }
      }
    } else {
      result.error = "unknown option \"" + args[i] + "\"";
    }
  }
  if (result.error.empty()) result.error = Check(o, given);
  return result;
}

}  // namespace app
