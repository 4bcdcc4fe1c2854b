/*
 * Holds the screen's size and DPI scale in one static state that the getters read. The setters
 * check their input first and leave the state untouched when they refuse it.
 */
#include "platform/render/Screen.h"

#include <cmath>
#include <string>

#include "platform/base/Log.h"

namespace engine {
namespace {

struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  float dpiScale = 1.0f;
};

ScreenState& screenState() {
  static ScreenState s;
  return s;
}

}  // namespace

int Screen::Width() { return screenState().width; }
int Screen::Height() { return screenState().height; }
// SetSize lets no zero height through, so the division is sound; the default 540 x 960 gives
// 0.5625.
float Screen::Aspect() { return static_cast<float>(screenState().width) / static_cast<float>(screenState().height); }
float Screen::DpiScale() { return screenState().dpiScale; }

void Screen::SetSize(int width, int height) {
  // Width and height are accepted or refused as a pair, so one bad side never leaves a mixed size.
  if (width <= 0 || height <= 0) {
    Log::Warning("Screen::SetSize: refused " + std::to_string(width) + " x " + std::to_string(height) +
                 " (both sides must be positive); keeping " + std::to_string(screenState().width) + " x " +
                 std::to_string(screenState().height));
    return;
  }
  screenState().width = width;
  screenState().height = height;
}

void Screen::SetDpiScale(float scale) {
  if (!std::isfinite(scale) || !(scale > 0.0f)) {
    Log::Warning("Screen::SetDpiScale: refused " + std::to_string(scale) + " (must be positive); keeping " +
                 std::to_string(screenState().dpiScale));
    return;
  }
  screenState().dpiScale = scale;
}

void Screen::Reset() { screenState() = ScreenState{}; }

}  // namespace engine
