/*
 * Writes and reads a recording as JSON lines: a start, the events of each run closed by a numbered
 * line, and an end. The writer is called in the order Begin, AddRun for each run, Finish; a failed
 * append is held in the output file until Finish reports it. The reader goes through the whole
 * stream in Check, keeping only the start, the end and the offset of each run, and ReadRun later
 * seeks to an offset and parses that run again. Both passes share ReadRunLines, and the parsing
 * helpers refuse input by throwing.
 */
#include "platform/services/RecordingFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "platform/services/SettingsStore.h"

namespace engine {
namespace {

using Kind = RecordedInput::Kind;
using FileLimits = RecordingLimits;
using nlohmann::json;

// Written in the first line and compared for equality when reading, so raising it makes the reader
// refuse recordings written before.
constexpr int kVersion = 2;

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Press: return "press";
    case Kind::Move: return "move";
    case Kind::Release: return "release";
    case Kind::Cancel: return "cancel";
    case Kind::Click: return "click";
    case Kind::Hold: return "hold";
  }
  return "?";
}

// Goes through KindName, so reading and writing share one set of names; a new kind must be added
// both there and to this list. `out` is left alone when the name is unknown.
bool KindFromName(const std::string& name, Kind& out) {
  for (Kind k : {Kind::Press, Kind::Move, Kind::Release, Kind::Cancel, Kind::Click, Kind::Hold}) {
    if (name == KindName(k)) {
      out = k;
      return true;
    }
  }
  return false;
}

// Play order: by frame, then what comes before the frame's input step, then the rest.
bool PlaysBefore(const RecordedInput& a, const RecordedInput& b) {
  // On frame 7, a click with inFrame false comes before one with inFrame true. Two events alike in
  // both fields are neither before the other, so the sort keeps them as given and the reader
  // accepts them in either order.
  return a.frame != b.frame ? a.frame < b.frame : (!a.inFrame && b.inFrame);
}

// The parsing helpers have no failure result of their own: they throw here, and Check and ReadRun
// catch it and put the text in `error`. A new caller must run inside such a try block.
[[noreturn]] void Refuse(const std::string& why) { throw std::invalid_argument(why); }

template <class T>
T Whole(const json& object, const char* field, long long min, long long max) {
  const auto it = object.find(field);
  // A number written as 2.0 is parsed as floating point and refused too, since only integers pass
  // is_number_integer.
  if (it == object.end() || !it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > max) {
    Refuse(std::string("\"") + field + "\" must be a whole number from " + std::to_string(min) + " to " +
           std::to_string(max));
  }
  return static_cast<T>(it->get<long long>());
}

float Coordinate(const json& object, const char* field) {
  const auto it = object.find(field);
  // The limit of 1e7 lies below 2^24 = 16777216, so whole pixel positions survive the narrowing to
  // float exactly.
  if (it == object.end() || !it->is_number() || !std::isfinite(it->get<double>()) ||
      std::fabs(it->get<double>()) > 1e7) {
    Refuse(std::string("\"") + field + "\" must be a finite screen coordinate");
  }
  return static_cast<float>(it->get<double>());
}

// How deep the brackets of a JSON text nest, strings skipped: checked before parsing, so a line of
// nothing but '[' is refused for what it is instead of being built up in memory.
int DepthOf(std::string_view text) {
  // The text {"a":[1]} gives 2. A backslash inside a string hides the next character, so an
  // escaped quote does not end the string and the brackets after it stay uncounted.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

enum class Line { Read, End };

// The next line, without its end; refuses one longer than `max` bytes without reading it whole.
Line NextLine(std::istream& in, std::string& buffer, std::string& line, size_t max) {
  // The buffer's size bounds what one call can read: getline sets failbit when it fills up before
  // the line's end.
  buffer.resize(max + 2);
  in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  const auto got = static_cast<size_t>(in.gcount());
  if (in.bad()) Refuse("it could not be read");
  if (in.eof()) {
    if (got == 0) return Line::End;
    line.assign(buffer.data(), got);
    // The last line may lack its newline. The end-of-file bit is kept, so the next call extracts
    // nothing, counts 0 and returns End.
    in.clear(std::ios::eofbit);
    return Line::Read;
  }
  if (in.fail()) Refuse("a line is longer than " + std::to_string(max) + " bytes");
  line.assign(buffer.data(), got - 1);  // the count takes in the line's end
  return Line::Read;
}

json ParseLine(const std::string& line) {
  // The deepest line the writer makes is the recording's end: the outer object, the object inside
  // it and the screen array make 3, which is just allowed.
  if (DepthOf(line) > FileLimits::kMaxDepth) Refuse("a line nests deeper than a recording does");
  // With exceptions off, a syntax error gives a discarded value, which is not an object and so is
  // refused by the same check.
  json parsed = json::parse(line, nullptr, false);
  if (!parsed.is_object()) Refuse("a line is not a JSON object");
  return parsed;
}

RecordedInput ParseEvent(const json& item) {
  RecordedInput e;
  e.frame = Whole<uint64_t>(item, "frame", 0, static_cast<long long>(FileLimits::kMaxFrameStamp));
  const auto kind = item.find("kind");
  if (kind == item.end() || !kind->is_string() || !KindFromName(kind->get<std::string>(), e.kind)) {
    Refuse("an event has no known \"kind\"");
  }
  if (e.kind == Kind::Click) {
    const auto button = item.find("button");
    const auto inFrame = item.find("inFrame");
    if (button == item.end() || !button->is_string() || inFrame == item.end() || !inFrame->is_boolean()) {
      Refuse("a click needs its \"button\" and \"inFrame\"");
    }
    e.button = button->get<std::string>();
    e.inFrame = inFrame->get<bool>();
  } else {
    // A touch has no "inFrame" in the file, so the event keeps the default of RecordedInput, and
    // the order check compares that.
    e.finger = Whole<int>(item, "finger", INT32_MIN, INT32_MAX);
    if (e.kind == Kind::Press || e.kind == Kind::Move || e.kind == Kind::Hold) {
      e.position = {Coordinate(item, "x"), Coordinate(item, "y")};
    }
  }
  return e;
}

// Reads run `run`'s lines up to its end, checking its limits; the events go to `out` when given.
// `fingers` (when given) tracks the fingers down across the recording.
void ReadRunLines(std::istream& in, int run, std::vector<RecordedInput>* out, std::unordered_set<int>* fingers) {
  // Check calls this with `fingers` and no `out`, to validate without storing; ReadRun does the
  // reverse. The set of fingers carries over from one run to the next, so a run read alone could
  // not rebuild it.
  std::string buffer, line;
  size_t events = 0;
  int inFrame = 0;
  RecordedInput last;
  bool any = false;
  for (;;) {
    if (NextLine(in, buffer, line, FileLimits::kMaxLineBytes) == Line::End) {
      Refuse("it ends inside run " + std::to_string(run) + " (the recording was not finished)");
    }
    const json item = ParseLine(line);
    // This line closes the run and must carry its number; a run without events is just this line.
    if (item.contains("runEnd")) {
      if (Whole<int>(item, "runEnd", 1, FileLimits::kMaxRuns) != run) Refuse("its runs are out of order");
      return;
    }
    RecordedInput e = ParseEvent(item);
    if (any && PlaysBefore(e, last)) Refuse("the events of run " + std::to_string(run) + " are out of order");
    // Counts the events sharing one frame, the current one included: frames 5, 5, 6 give 1, 2, 1.
    // The 64th event of a frame still passes and the 65th is refused.
    inFrame = any && e.frame == last.frame ? inFrame + 1 : 1;
    if (inFrame > FileLimits::kMaxEventsPerFrame) {
      Refuse("more than " + std::to_string(FileLimits::kMaxEventsPerFrame) + " events in one frame");
    }
    if (++events > FileLimits::kMaxEventsPerRun) {
      Refuse("run " + std::to_string(run) + " has more than " + std::to_string(FileLimits::kMaxEventsPerRun) +
             " events");
    }
    // Being a set, it counts a finger pressed twice once, and releasing a finger that is not down
    // changes nothing.
    if (fingers && e.kind == Kind::Press) {
      fingers->insert(e.finger);
      if (fingers->size() > static_cast<size_t>(FileLimits::kMaxFingersDown)) {
        Refuse("more than " + std::to_string(FileLimits::kMaxFingersDown) + " fingers down at once");
      }
    } else if (fingers && (e.kind == Kind::Release || e.kind == Kind::Cancel)) {
      fingers->erase(e.finger);
    }
    any = true;
    // Copied before the event is moved into `out`, because the next event is compared with it.
    last = e;
    if (out) out->push_back(std::move(e));
  }
}

}  // namespace

// These names go into the recording's first line, and Check accepts no others, so a new kind of
// build must be added there as well.
const char* RecordingStart::ThisBuild() {
#ifdef __EMSCRIPTEN__
  return "web";
#else
  return "native";
#endif
}

// True means the file was emptied, not that the first line reached it: a failed append shows up
// only in Finish.
bool RecordingWriter::Begin(const RecordingStart& start, std::string* error) {
  runs_ = 0;
  if (!file_.Begin(error)) return false;
  json settings = json::object();
  for (const auto& [key, value] : start.settings) settings[key] = value;
  file_.Append(json{{"convoyRecording", kVersion},
                    {"build", start.build},
                    {"seed", start.seed},
                    {"player", start.player},
                    {"settings", std::move(settings)}}
                   .dump() +
               "\n");
  return true;
}

void RecordingWriter::AddRun(std::vector<RecordedInput> events) {
  // The sort must be stable: a press and a release of one finger in the same frame can compare
  // equal, and swapping them would change what is replayed.
  std::stable_sort(events.begin(), events.end(), PlaysBefore);
  std::string text;
  for (const RecordedInput& e : events) {
    json item = {{"frame", e.frame}, {"kind", KindName(e.kind)}};
    if (e.kind == Kind::Click) {
      item["button"] = e.button;
      item["inFrame"] = e.inFrame;
    } else {
      item["finger"] = e.finger;
      if (e.kind == Kind::Press || e.kind == Kind::Move || e.kind == Kind::Hold) {
        item["x"] = e.position.x;
        item["y"] = e.position.y;
      }
    }
    text += item.dump();
    text += '\n';
    // Passes the text on once it exceeds 65536 bytes, so a long run is never held as text in full.
    if (text.size() > (64u << 10)) {
      file_.Append(text);
      text.clear();
    }
  }
  // Counting up here numbers the runs from 1, the order ReadRunLines insists on.
  text += json{{"runEnd", ++runs_}}.dump() + "\n";
  file_.Append(text);
}

bool RecordingWriter::Finish(RecordingEnd end, std::string* error) {
  // The writer's own count replaces whatever the caller put in, since Check compares it with the
  // number of runs it finds.
  end.runs = runs_;
  file_.Append(json{{"recordingEnd",
                     {{"runs", end.runs}, {"frames", end.frames}, {"screen", {end.screenWidth, end.screenHeight}}}}}
                   .dump() +
               "\n");
  return file_.Finish(error);
}

bool RecordingReader::Open(const std::string& path, std::string* error) {
  // The new stream takes the old one's place only once it has opened, so a path that cannot be
  // read leaves an earlier recording usable.
  auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*file) {
    *error = "cannot read " + path;
    return false;
  }
  in_ = std::move(file);
  return Check(error);
}

bool RecordingReader::OpenText(std::string text, std::string* error) {
  in_ = std::make_unique<std::istringstream>(std::move(text));
  return Check(error);
}

// After the start line, each pass of the loop reads one line, which is either the recording's end
// or the first line of another run. Start and End are to be relied on only after this returns
// true, because a refusal midway can leave them partly filled.
bool RecordingReader::Check(std::string* error) {
  runStarts_.clear();
  try {
    std::istream& in = *in_;
    std::string buffer, line;
    if (NextLine(in, buffer, line, FileLimits::kMaxStartBytes) == Line::End) Refuse("it is empty");
    const json head = json::parse(line, nullptr, false);
    if (!head.is_object() || !head.contains("convoyRecording")) Refuse("it is not a convoy recording");
    if (head.at("convoyRecording") != kVersion) Refuse("its version is not one this game reads");
    if (DepthOf(line) > FileLimits::kMaxDepth) Refuse("its first line nests deeper than a recording does");
    start_ = {};
    // The default in RecordingStart is the running build's kind, so on the web a recording without
    // the field would otherwise be taken for a web one.
    start_.build = "native";
    if (const auto build = head.find("build"); build != head.end()) {
      if (!build->is_string() || (*build != "native" && *build != "web")) {
        Refuse("\"build\" must be \"native\" or \"web\"");
      }
      start_.build = build->get<std::string>();
    }
    start_.seed = Whole<uint32_t>(head, "seed", 0, UINT32_MAX);
    // Without the field, the default name from RecordingStart stays.
    if (const auto player = head.find("player"); player != head.end()) {
      if (!player->is_string() || player->get<std::string>().empty() || player->get<std::string>().size() > 32) {
        Refuse("\"player\" must be the name of a player profile");
      }
      start_.player = player->get<std::string>();
    }
    const auto settings = head.find("settings");
    if (settings == head.end() || !settings->is_object()) Refuse("\"settings\" must be an object");
    for (const auto& [key, value] : settings->items()) {
      if (!SettingsStore::IsValidKey(key) || !value.is_number_integer() || value.get<long long>() < INT32_MIN ||
          value.get<long long>() > INT32_MAX) {
        Refuse("\"settings\" must map setting names to whole 32-bit numbers");
      }
      start_.settings.emplace(key, value.get<int32_t>());
    }
    std::unordered_set<int> fingers;
    for (;;) {
      // Taken before the line is read, because the line may turn out to be the first of a run.
      const std::streamoff at = in.tellg();
      if (NextLine(in, buffer, line, FileLimits::kMaxLineBytes) == Line::End) {
        Refuse("it ends after run " + std::to_string(runStarts_.size()) + " without its end (it was not finished)");
      }
      const json item = ParseLine(line);
      if (const auto endOf = item.find("recordingEnd"); endOf != item.end()) {
        if (!endOf->is_object()) Refuse("\"recordingEnd\" must be an object");
        end_ = {};
        // At least one run is required, so a recording finished before any AddRun is refused.
        end_.runs = Whole<int>(*endOf, "runs", 1, FileLimits::kMaxRuns);
        end_.frames = Whole<int>(*endOf, "frames", 1, FileLimits::kMaxFrames);
        const auto screen = endOf->find("screen");
        auto side = [](const json& v) {
          return v.is_number_integer() && v.get<long long>() >= 1 && v.get<long long>() <= 16384;
        };
        if (screen == endOf->end() || !screen->is_array() || screen->size() != 2 || !side((*screen)[0]) ||
            !side((*screen)[1])) {
          Refuse("\"screen\" must be a width and a height from 1 to 16384 pixels");
        }
        end_.screenWidth = (*screen)[0].get<int>();
        end_.screenHeight = (*screen)[1].get<int>();
        if (static_cast<size_t>(end_.runs) != runStarts_.size()) Refuse("its end counts another number of runs");
        // Reads on to the end of the stream; empty lines are tolerated there, anything else is
        // refused.
        while (NextLine(in, buffer, line, FileLimits::kMaxLineBytes) == Line::Read) {
          if (!line.empty()) Refuse("something follows its end");
        }
        return true;
      }
      if (runStarts_.size() >= static_cast<size_t>(FileLimits::kMaxRuns)) {
        Refuse("it has more than " + std::to_string(FileLimits::kMaxRuns) + " runs");
      }
      runStarts_.push_back(at);
      // The line just read already belongs to the run, so the stream goes back for ReadRunLines to
      // read it again and count it.
      in.seekg(at);
      ReadRunLines(in, static_cast<int>(runStarts_.size()), nullptr, &fingers);
    }
  } catch (const std::exception& e) {
    *error = e.what();
    // With no offsets left, ReadRun refuses every run of a recording that failed its check.
    runStarts_.clear();
    return false;
  }
}

bool RecordingReader::ReadRun(int run, std::vector<RecordedInput>& out, std::string* error) {
  out.clear();
  // The list is empty until a recording has passed its check, so this also keeps in_ from being
  // used before it is set.
  if (run < 1 || static_cast<size_t>(run) > runStarts_.size()) {
    *error = "there is no run " + std::to_string(run);
    return false;
  }
  try {
    // Reading to the end left the stream's end and fail bits set, and seekg does nothing while the
    // fail bit is on.
    in_->clear();
    in_->seekg(runStarts_[static_cast<size_t>(run - 1)]);
    ReadRunLines(*in_, run, &out, nullptr);
    return true;
  } catch (const std::exception& e) {
    *error = "run " + std::to_string(run) + " could not be read again: " + e.what();
    // Drops the events read before the failure, so a caller never gets half a run.
    out.clear();
    return false;
  }
}

}  // namespace engine
