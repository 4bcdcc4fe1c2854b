/*
 * Turns the program's arguments into an Options value or a single refusal text. ParseCommandLine
 * makes an OptionReader at each option, which splits off a joined value and moves the shared index
 * past a separate one; ReadOption then finds the option in the tables or the special readers and
 * stores the value. Refusals go to one shared error string, and the loop stops at the first. Rules
 * about combinations wait for Check, which runs last because options may come in any order and
 * which also makes a replay without a window headless.
 */
#include "app/CommandLine.h"

#include "app/PlayerProfile.h"

#include <charconv>
#include <limits>
#include <set>

namespace app {
namespace {

// The whole text has to be the number: "5x" stops before the end, and "+5" or a leading space is
// not accepted by from_chars. A number too large for long long comes back as an error code. On
// refusal `out` keeps its old value.
bool ParseNumber(const std::string& text, long long& out, long long min, long long max) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) return false;
  out = value;
  return true;
}

// The order of the tests decides which refusal is reported when several apply. `given` tells an
// option that was typed from one that merely has its default value.
std::string Check(Options& o, const std::set<std::string>& given) {
  // Help and version are answered whatever else was asked for, so odd combinations with them are
  // let through. A mistake in reading an option has already been refused by then.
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
    // A replay opens a window only for --watch or --screenshot.
    const bool window = o.watch || screenshot;
    if (window && o.headless) {
      return "--watch and --screenshot show the replay in a window and cannot be used with --headless";
    }
    if (o.watch && screenshot) return "--watch cannot be used with --screenshot";
    if (window && given.count("--report")) {
      return "--report is for headless runs and cannot be used with --watch or --screenshot";
    }
    // --replay alone therefore runs headless without --headless being typed. The checks below are
    // for runs without a recording.
    o.headless = !window;
    return {};
  }
  // The empty test is needed because two paths that were both left empty would compare equal.
  if (!o.recordPath.empty() && o.recordPath == o.reportPath) return "--record and --report cannot write the same file";
  if (given.count("--record") && screenshot) return "--record cannot be used with --screenshot";
  if (o.headless && screenshot) return "--screenshot draws the stage in a window and cannot be used with --headless";
  for (const char* headlessOnly : {"--runs", "--report"}) {
    if (given.count(headlessOnly) == 0) continue;
    // The screenshot is tested before the missing --headless, because advice to add --headless
    // would lead straight to another refusal.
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

// One option as it is read: its name, a value joined to it (--runs=5), and the arguments after it
// to take a separate value from. A refusal is written to `error`.
class OptionReader {
 public:
  // `i` is the caller's loop index, held by reference: taking a separate value moves it, and the
  // loop then carries on after that value.
  OptionReader(const std::vector<std::string>& args, size_t& i, std::string& error)
      : args_(args), i_(i), error_(error), name_(args[i]) {
    // Anything without the two dashes keeps its full text as the name, so -h can match while
    // "-h=1" is an unknown option.
    if (!name_.starts_with("--")) return;
    // Only the first equals sign splits, so "--report=a=b" names the file "a=b". "--report=" gives
    // a joined value that is empty, which Value refuses.
    if (const size_t eq = name_.find('='); eq != std::string::npos) {
      joined_ = name_.substr(eq + 1);
      name_.resize(eq);
    }
  }

  const std::string& Name() const { return name_; }

  // The option's value, joined or the next argument (which may not start with "--", so that a
  // forgotten value is not taken from the next option), and never empty.
  bool Value(std::string& out) {
    if (joined_) {
      out = *joined_;
    } else if (i_ + 1 < args_.size() && !args_[i_ + 1].starts_with("--")) {
      out = args_[++i_];
    } else {
      error_ = name_ + " needs a value";
      // For "--report --fps" the hint reads "write --report=--fps". As the last argument the
      // option gets no hint, since there is nothing to join.
      if (i_ + 1 < args_.size()) error_ += " (write " + name_ + "=" + args_[i_ + 1] + " for a value starting with --)";
      return false;
    }
    if (out.empty()) {
      error_ = name_ + " needs a value that is not empty";
      return false;
    }
    return true;
  }

  // A whole number from min to max as the value; `wanted` says so in the refusal.
  bool Number(long long min, long long max, const char* wanted, long long& out) {
    std::string text;
    if (!Value(text)) return false;
    if (!ParseNumber(text, out, min, max)) {
      error_ = name_;
      error_.append(" needs ").append(wanted).append(", not \"").append(text).append("\"");
      return false;
    }
    return true;
  }

  // This catches "--fps=1". In "--fps 1" the 1 is left for the next step of the loop, which
  // refuses it as an unknown option.
  bool NoValue() {
    if (joined_) error_ = name_ + " takes no value";
    return !joined_;
  }

  void Refuse(std::string why) { error_ = std::move(why); }

 private:
  // The reader owns neither the arguments, the index nor the error text; all three have to outlive
  // it.
  const std::vector<std::string>& args_;
  size_t& i_;
  std::string& error_;
  std::string name_;
  // Being optional keeps "no value joined" apart from "an empty value joined", which get different
  // treatment in Value.
  std::optional<std::string> joined_;
};

// The options that switch something on, and those that name a file or folder.
struct Switch {
  const char* name;
  bool Options::*field;
};
// ReadOption sets the field a row points to, so another plain switch needs just its field and a
// row here. Two names may share a field, as --headless and --autoplay do.
constexpr Switch kSwitches[] = {
    {"--help", &Options::help},         {"-h", &Options::help},
    {"--version", &Options::version},   {"--headless", &Options::headless},
    {"--autoplay", &Options::headless}, {"--gun-fx-panel", &Options::gunFxPanel},
    {"--fps", &Options::fps},           {"--watch", &Options::watch},
};
struct Path {
  const char* name;
  std::string Options::*field;
};
// Each path is stored as text; nothing here looks at whether the file or folder exists.
constexpr Path kPaths[] = {
    {"--data-dir", &Options::dataDir},          {"--data", &Options::dataPath},     {"--report", &Options::reportPath},
    {"--screenshot", &Options::screenshotPath}, {"--record", &Options::recordPath}, {"--replay", &Options::replayPath},
};

// Notes the option as given; false when it was already, which only -h (never noted) and the
// headless request may be.
bool NoteGiven(const std::string& name, std::set<std::string>& given) {
  if (name == "-h") return true;
  // The insert comes first, so the name is noted even when repeating it is allowed. Names have
  // lost any joined value, so "--runs=5" and "--runs 6" count as the same option twice.
  return given.insert(name).second || name == "--headless" || name == "--autoplay";
}

// --runs, --frames and --seed; false for any other option.
bool ReadNumber(OptionReader& r, Options& o) {
  // True means the name was recognised, even if its number was refused; the refusal is then in the
  // reader's error. The casts below cannot cut anything off, because Number has already checked
  // the range.
  long long n = 0;
  if (r.Name() == "--runs") {
    if (r.Number(1, 100000, "a whole number from 1 to 100000", n)) o.runs = static_cast<int>(n);
  } else if (r.Name() == "--frames") {
    if (r.Number(1, kMaxFrames, "a whole number from 1 to 5184000", n)) o.frames = static_cast<int>(n);
  } else if (r.Name() == "--seed") {
    if (r.Number(0, std::numeric_limits<uint32_t>::max(), "a whole number from 0 to 4294967295", n)) {
      o.seed = static_cast<uint32_t>(n);
    }
  } else {
    return false;
  }
  return true;
}

void ReadScene(OptionReader& r, Options& o) {
  std::string text;
  // A missing value has already written its own message, so returning here keeps it from being
  // replaced.
  if (!r.Value(text)) return;
  if (text == "stage") {
    o.scene = SceneKind::Stage;
  } else if (text == "ride") {
    o.scene = SceneKind::Ride;
  } else {
    r.Refuse("--scene needs stage or ride, not \"" + text + "\"");
  }
}

void ReadPlayer(OptionReader& r, Options& o) {
  // The value goes straight into the options, so a name that is refused stays there and the error
  // has to be looked at first. Find is asked only when a value was read.
  if (r.Value(o.player) && !PlayerProfile::Find(o.player)) {
    r.Refuse("--player needs novice, competent or expert, not \"" + o.player + "\"");
  }
}

void ReadWindow(OptionReader& r, Options& o) {
  std::string text;
  if (!r.Value(text)) return;
  const size_t x = text.find('x');
  long long w = 0, h = 0;
  // "1280x720" splits into 1280 and 720. "1280x720x2" fails because its second part, "720x2", is
  // not a whole number, and "1280X720" has no small x to split at.
  if (x == std::string::npos || !ParseNumber(text.substr(0, x), w, 1, kMaxWindowSide) ||
      !ParseNumber(text.substr(x + 1), h, 1, kMaxWindowSide)) {
    r.Refuse(r.Name() + " needs a size like 1280x720, each side from 1 to " + std::to_string(kMaxWindowSide) +
             ", not \"" + text + "\"");
    return;
  }
  // The size is set only once both sides have passed, so there is no half-read size. Check tests
  // whether it is set to know that --window was used.
  o.windowSize = std::pair<int, int>(static_cast<int>(w), static_cast<int>(h));
}

// Reads one option, and its value, into the options; false when the game knows no such option.
bool ReadOption(OptionReader& r, Options& o) {
  for (const Switch& s : kSwitches) {
    if (r.Name() != s.name) continue;
    // The name is matched before the value is judged, and the result is true either way. Otherwise
    // a switch with an unwanted value would be reported as an unknown option.
    if (r.NoValue()) o.*s.field = true;
    return true;
  }
  for (const Path& p : kPaths) {
    if (r.Name() != p.name) continue;
    // The result can be dropped because a failed read has left its message in the shared error,
    // which ends the loop.
    r.Value(o.*p.field);
    return true;
  }
  if (ReadNumber(r, o)) return true;
  if (r.Name() == "--scene") {
    ReadScene(r, o);
  } else if (r.Name() == "--player") {
    ReadPlayer(r, o);
  } else if (r.Name() == "--window") {
    ReadWindow(r, o);
  } else {
    return false;
  }
  return true;
}

}  // namespace

// The defaults, limits and names in this text are written out by hand, so a change to an option
// has to be made here too.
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

// The arguments are read from index 0, so the program's own name must not be among them. For
// --runs 5 --headless, reading --runs moves i from 0 to 1 and the loop's step takes it to
// --headless at 2. When error is not empty, the options may be only partly filled.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  std::set<std::string> given;
  for (size_t i = 0; i < args.size() && result.error.empty(); ++i) {
    OptionReader reader(args, i, result.error);
    // Repeats are refused before the value is read, so a second value does not overwrite the
    // first.
    if (!NoteGiven(reader.Name(), given)) {
      result.error = reader.Name() + " is given more than once";
      break;
    }
    // args[i] is still the option as typed, with any joined value, because ReadOption returns
    // false only before a value has been taken.
    if (!ReadOption(reader, result.options)) result.error = "unknown option \"" + args[i] + "\"";
  }
  // Check sees a complete set of options, and its message cannot cover an earlier one.
  if (result.error.empty()) result.error = Check(result.options, given);
  return result;
}

}  // namespace app
