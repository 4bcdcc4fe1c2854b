#pragma once
// The stage in a real window: played with the mouse (or a touch screen) and heard through
// OpenAL, or rendered for a fixed number of frames and saved as a PNG.
#include <cstdint>
#include <string>

namespace app {

struct WindowRun {
  uint32_t seed = 1;
  int screenshotFrames = 300;
  std::string screenshotPath;  // set: render and save instead of playing
  bool gunFxPanel = false;     // show the gun effects panel from the start (F3 in play)
  int windowWidth = 540;       // the window asked for; a shown one is kept inside the desktop
  int windowHeight = 960;
};

enum class WindowOutcome { Done, Failed, NoDisplay };

// NoDisplay when no window could be opened (the caller may play headless instead); `message`
// says why.
WindowOutcome RunWindow(const WindowRun& run, std::string* message);

}  // namespace app
