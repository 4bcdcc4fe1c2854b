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

ScreenState& state() {
  static ScreenState s;
  return s;
}

}  // namespace

int Screen::Width() { return state().width; }
int Screen::Height() { return state().height; }
float Screen::Aspect() { return static_cast<float>(state().width) / static_cast<float>(state().height); }
float Screen::DpiScale() { return state().dpiScale; }

void Screen::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning("Screen::SetSize: refused " + std::to_string(width) + " x " + std::to_string(height) +
                 " (both sides must be positive); keeping " + std::to_string(state().width) + " x " +
                 std::to_string(state().height));
    return;
  }
  state().width = width;
  state().height = height;
}

void Screen::SetDpiScale(float scale) {
  if (!std::isfinite(scale) || !(scale > 0.0f)) {
    Log::Warning("Screen::SetDpiScale: refused " + std::to_string(scale) + " (must be positive); keeping " +
                 std::to_string(state().dpiScale));
    return;
  }
  state().dpiScale = scale;
}

void Screen::Reset() { state() = ScreenState{}; }

}  // namespace engine
