#pragma once
// The file --record writes and --replay reads: a session's touches and button presses, one JSON
// object a line, streamed to disk run by run as it is played:
//   {"convoyRecording":2,"build":"native","seed":31,"player":"competent","settings":{"Coins":40}}
//   {"frame":12,"kind":"press","finger":0,"x":270.0,"y":480.0}            run 1's events...
//   {"runEnd":1}
//   ...
//   {"recordingEnd":{"runs":2,"frames":900,"screen":[540,960]}}           the end
// The settings are the stored settings the session started from, so a replay plays from them
// whatever the data folder holds. The reader checks the whole file before anything is played and
// then hands out one run at a time, so a recording costs the memory of its longest run, and it
// refuses what no game writes: lines too long or nested too deep, too many events in a frame or a
// run, too many fingers down, events out of order, a file without its end.
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/InputRecording.h"
#include "platform/services/OutputFile.h"

namespace engine {

struct RecordingStart {
  uint32_t seed = 1;
  std::string player = "competent";  // the built-in player's profile that played it
  std::map<std::string, int32_t, std::less<>> settings;
  // The kind of build that recorded it, "native" or "web" (a recording without one is native).
  // The two builds' float results differ, so a run replays exactly only on the kind it came from.
  std::string build = ThisBuild();

  static const char* ThisBuild();
};

struct RecordingEnd {
  int runs = 0;
  int frames = 5400;  // a run's frame limit
  // The screen the touches were made on, in pixels: a replay plays on one of the same size.
  int screenWidth = 540;
  int screenHeight = 960;
};

struct RecordingLimits {
  static constexpr size_t kMaxLineBytes = 4096;
  static constexpr size_t kMaxStartBytes = 1 << 20;  // the first line, with the settings
  static constexpr int kMaxDepth = 3;
  static constexpr int kMaxEventsPerFrame = 64;
  static constexpr size_t kMaxEventsPerRun = 1 << 20;
  static constexpr int kMaxFingersDown = 20;
  static constexpr int kMaxRuns = 100000;
  static constexpr int kMaxFrames = 60 * 60 * 60 * 24;  // a run's frame limit: a day
  static constexpr uint64_t kMaxFrameStamp = uint64_t{1} << 40;
};

class RecordingWriter {
 public:
  // Opens the file for writing (see OutputFile); nothing is written until Begin.
  bool Open(const std::string& path, std::string* error) { return file_.Open(path, error); }
  OutputFile& File() { return file_; }
  bool IsOpen() const { return file_.IsOpen(); }

  bool Begin(const RecordingStart& start, std::string* error);
  // Writes one run's events, in play order, and closes the run.
  void AddRun(std::vector<RecordedInput> events);
  // Writes the end and closes the file; false with the first failure of the whole recording.
  bool Finish(RecordingEnd end, std::string* error);

 private:
  OutputFile file_;
  int runs_ = 0;
};

class RecordingReader {
 public:
  // Reads the file at `path` through once, checking all of it. False with the reason in `error`.
  bool Open(const std::string& path, std::string* error);
  // The same, for a recording held in memory (the fuzz target's).
  bool OpenText(std::string text, std::string* error);

  const RecordingStart& Start() const { return start_; }
  const RecordingEnd& End() const { return end_; }
  // Run `run` (from 1) in play order. False with the reason when it cannot be read again (the file
  // changed since it was opened).
  bool ReadRun(int run, std::vector<RecordedInput>& out, std::string* error);

 private:
  bool Check(std::string* error);

  std::unique_ptr<std::istream> in_;
  std::vector<std::streamoff> runStarts_;  // where each run's first line starts
  RecordingStart start_;
  RecordingEnd end_;
};

}  // namespace engine
