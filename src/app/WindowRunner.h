#pragma once
// The stage in a real window: played with the mouse (or a touch screen) and heard through
// OpenAL, or rendered for a fixed number of frames and saved as a PNG.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/InputRecording.h"
#include "platform/services/RecordingFile.h"

#include "app/SceneKind.h"

namespace app {

struct WindowRun {
  uint32_t seed = 1;
  int screenshotFrames = 300;
  std::string screenshotPath;  // set: render and save instead of playing
  bool gunFxPanel = false;     // show the gun effects panel from the start (F3 in play)
  // Set: a recorded run is shown instead of played, stepped 1/60 s a frame as it was recorded,
  // for `replayFrames` frames (or until the window is closed).
  const std::vector<engine::RecordedInput>* replay = nullptr;
  int replayFrames = 0;
  // Set: the session played is recorded into it, run by run, stepped 1/60 s a frame so that it
  // replays exactly; what its end says is left in `recordEnd`.
  engine::RecordingWriter* record = nullptr;
  engine::RecordingEnd* recordEnd = nullptr;
  SceneKind scene = SceneKind::Stage;
  int windowWidth = 540;  // the window asked for; a shown one is kept inside the desktop
  int windowHeight = 960;
};

enum class WindowOutcome { Done, Failed, NoDisplay };

// NoDisplay when no window could be opened (the caller may play headless instead); `message`
// says why.
WindowOutcome RunWindow(const WindowRun& run, std::string* message);

}  // namespace app
