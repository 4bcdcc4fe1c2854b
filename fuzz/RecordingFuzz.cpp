// libFuzzer target for the recording loader: whatever bytes a recording holds, opening it never
// crashes and never takes more than a run's worth of memory; a recording it accepts has every run
// readable, and written out again it reads back to exactly the same recording.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/RecordingFile.h"

namespace {

namespace fs = std::filesystem;
using engine::RecordedInput;
using engine::RecordingReader;
using engine::RecordingWriter;

// Built once per process and reused for every input; the process id in the name keeps fuzzers
// running side by side off each other's copy.
const std::string& CopyPath() {
  static const std::string path = [] {
    // On Linux /dev/shm is held in memory, so a copy per input costs no disk writes.
    const fs::path base = ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
    return (base / ("convoy-recording-fuzz-" + std::to_string(::getpid()) + ".json")).string();
  }();
  return path;
}

// Aborts rather than using assert, so it still fires under NDEBUG and libFuzzer records the input
// as a crash.
void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "recording fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RecordingReader reader;
  std::string error;
  // Refusing malformed bytes is a normal outcome, provided the reader says why.
  if (!reader.OpenText(std::string(reinterpret_cast<const char*>(data), size), &error)) {
    Check(!error.empty(), "a refusal without a reason");
    return 0;
  }
  // The stated run count sizes this directly, so the reader must have bounded it. Runs count from
  // 1: run 1 fills slot 0.
  std::vector<std::vector<RecordedInput>> runs(static_cast<size_t>(reader.End().runs));
  for (int run = 1; run <= reader.End().runs; ++run) {
    Check(reader.ReadRun(run, runs[static_cast<size_t>(run - 1)], &error), "an accepted run could not be read");
  }
  RecordingWriter writer;
  Check(writer.Open(CopyPath(), &error) && writer.Begin(reader.Start(), &error), "the copy could not be begun");
  // Nothing is checked per run here; a run lost or altered shows up in the comparisons below.
  for (const auto& events : runs) writer.AddRun(events);
  Check(writer.Finish(reader.End(), &error), "the copy could not be written");
  RecordingReader again;
  Check(again.Open(CopyPath(), &error), "the game's own copy was refused");
  // Compared field by field, so a field added to the start or end record goes untested until it is
  // listed here.
  Check(again.Start().seed == reader.Start().seed && again.Start().settings == reader.Start().settings &&
            again.Start().build == reader.Start().build && again.Start().player == reader.Start().player,
        "the copy starts elsewhere");
  Check(again.End().runs == reader.End().runs && again.End().frames == reader.End().frames &&
            again.End().screenWidth == reader.End().screenWidth &&
            again.End().screenHeight == reader.End().screenHeight,
        "the copy ends elsewhere");
  std::vector<RecordedInput> events;
  // The run counts were found equal above, which keeps run - 1 inside runs. The events vector is
  // reused, so ReadRun has to replace its contents, not append.
  for (int run = 1; run <= again.End().runs; ++run) {
    Check(again.ReadRun(run, events, &error) && events == runs[static_cast<size_t>(run - 1)],
          "a run of the copy differs");
  }
  return 0;
}
