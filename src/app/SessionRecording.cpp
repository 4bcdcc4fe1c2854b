/*
 * Turns a recorded session into one line of JSON and back. Writing stores for each event only the
 * fields its kind uses. Reading checks types and ranges, partly through helpers that throw, and
 * FromJson turns any such exception into its error text. It fills a local recording and moves it
 * to the caller only at the end, so a refused text leaves the caller's object as it was.
 */
#include "app/SessionRecording.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"

namespace app {
namespace {

using engine::RecordedInput;
using Kind = RecordedInput::Kind;
using nlohmann::json;

constexpr int kVersion = 1;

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

bool KindFromName(const std::string& name, Kind& out) {
  // A new kind has to be added here as well as to KindName, or recordings that hold it are written
  // but refused on reading.
  for (Kind k : {Kind::Press, Kind::Move, Kind::Release, Kind::Cancel, Kind::Click, Kind::Hold}) {
    if (name == KindName(k)) {
      out = k;
      return true;
    }
  }
  return false;
}

// Throws json::exception with a message naming the field when it is missing or not a number
// that fits.
template <class T>
T Whole(const json& object, const char* field, long long min, long long max) {
  const json& v = object.at(field);
  // The integer test comes first because get would cut 3.7 down to 3. The range is checked before
  // the cast, so a seed of 4294967296 is refused instead of wrapping to 0.
  if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > max) {
    throw std::invalid_argument(std::string("\"") + field + "\" must be a whole number from " + std::to_string(min) +
                                " to " + std::to_string(max));
  }
  return static_cast<T>(v.get<long long>());
}

float Coordinate(const json& object, const char* field) {
  const json& v = object.at(field);
  // Negative and off-screen positions pass, up to ten million either way.
  if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > 1e7) {
    throw std::invalid_argument(std::string("\"") + field + "\" must be a finite screen coordinate");
  }
  return static_cast<float>(v.get<double>());
}

}  // namespace

// Fixed at compile time. FromJson accepts just these two names, so another one has to be added
// there too.
const char* SessionRecording::ThisBuild() {
#ifdef __EMSCRIPTEN__
  return "web";
#else
  return "native";
#endif
}

std::string SessionRecording::ToJson() const {
  // The first key serves as both format marker and version. The screen pair becomes a JSON array,
  // not an object, because its first element is not a string.
  json out = {{"convoyRecording", kVersion},           {"build", build},   {"seed", seed},         {"frames", frames},
              {"screen", {screenWidth, screenHeight}}, {"player", player}, {"runs", json::array()}};
  for (const auto& events : runs) {
    json list = json::array();
    for (const RecordedInput& e : events) {
      json item = {{"frame", e.frame}, {"kind", KindName(e.kind)}};
      if (e.kind == Kind::Click) {
        item["button"] = e.button;
        // Tells a replay whether to press the button from its tick or from the input pump before
        // it.
        item["inFrame"] = e.inFrame;
      } else {
        item["finger"] = e.finger;
        // Release and cancel carry no position. FromJson repeats this condition and must match it,
        // since a missing x or y makes at() throw. For a hold, the finger field is the fire flag:
        // non-zero means held.
        if (e.kind == Kind::Press || e.kind == Kind::Move || e.kind == Kind::Hold) {
          item["x"] = e.position.x;
          item["y"] = e.position.y;
        }
      }
      list.push_back(std::move(item));
    }
    out["runs"].push_back({{"events", std::move(list)}});
  }
  return out.dump() + "\n";
}

bool SessionRecording::FromJson(const std::string& text, SessionRecording& out, std::string* error) {
  try {
    const json in = json::parse(text);
    if (!in.is_object() || !in.contains("convoyRecording")) throw std::invalid_argument("it is not a convoy recording");
    if (in.at("convoyRecording") != kVersion) throw std::invalid_argument("its version is not one this game reads");
    SessionRecording r;
    r.seed = Whole<uint32_t>(in, "seed", 0, UINT32_MAX);
    r.frames = Whole<int>(in, "frames", 1, kMaxFrames);
    // Build, screen and player may be absent; a recording without a build counts as native, and
    // the other two keep their member defaults.
    r.build = "native";
    if (in.contains("build")) {
      const json& build = in.at("build");
      if (!build.is_string() || (build != "native" && build != "web")) {
        throw std::invalid_argument("\"build\" must be \"native\" or \"web\"");
      }
      r.build = build.get<std::string>();
    }
    if (in.contains("screen")) {
      const json& screen = in.at("screen");
      auto side = [](const json& v) {
        return v.is_number_integer() && v.get<long long>() >= 1 && v.get<long long>() <= 16384;
      };
      if (!screen.is_array() || screen.size() != 2 || !side(screen[0]) || !side(screen[1])) {
        throw std::invalid_argument("\"screen\" must be a width and a height from 1 to 16384 pixels");
      }
      r.screenWidth = screen[0].get<int>();
      r.screenHeight = screen[1].get<int>();
    }
    if (in.contains("player")) {
      const json& player = in.at("player");
      // Only the length is checked, 1 to 32 bytes; a name that matches no profile still loads.
      if (!player.is_string() || player.get<std::string>().empty() || player.get<std::string>().size() > 32) {
        throw std::invalid_argument("\"player\" must be the name of a player profile");
      }
      r.player = player.get<std::string>();
    }
    const json& runs = in.at("runs");
    // At least one run is required, though a run's own event list may be empty.
    if (!runs.is_array() || runs.empty() || runs.size() > 100000) {
      throw std::invalid_argument("\"runs\" must list 1 to 100000 runs");
    }
    for (const json& run : runs) {
      std::vector<RecordedInput> events;
      for (const json& item : run.at("events")) {
        RecordedInput e;
        // The limit is one above that of "frames", so an event stamped with the frame after the
        // last still loads. Order is not checked here; the replay player sorts the events itself.
        e.frame = Whole<uint64_t>(item, "frame", 0, kMaxFrames + 1);
        if (!KindFromName(item.at("kind").get<std::string>(), e.kind)) {
          throw std::invalid_argument("an event has an unknown \"kind\"");
        }
        if (e.kind == Kind::Click) {
          e.button = item.at("button").get<std::string>();
          e.inFrame = item.at("inFrame").get<bool>();
        } else {
          e.finger = Whole<int>(item, "finger", INT32_MIN, INT32_MAX);
          if (e.kind == Kind::Press || e.kind == Kind::Move || e.kind == Kind::Hold)
            e.position = {Coordinate(item, "x"), Coordinate(item, "y")};
        }
        events.push_back(std::move(e));
      }
      r.runs.push_back(std::move(events));
    }
    out = std::move(r);
    return true;
  } catch (const std::exception& e) {
    *error = e.what();
    return false;
  }
}

}  // namespace app
