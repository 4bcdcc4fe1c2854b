// The browser's frame loop, behind FrameLoop: each animation frame runs one frame of the game.
#include <emscripten.h>

#include <utility>

#include "platform/render/FrameLoop.h"

namespace engine {
namespace {

std::function<bool()>& Frame() {
  static std::function<bool()> frame;
  return frame;
}

void RunOne(void*) {
  if (!Frame()()) emscripten_cancel_main_loop();
}

}  // namespace

void FrameLoop::Run(std::function<bool()> frame) {
  Frame() = std::move(frame);
  // 0 frames a second: the browser's animation frames. Simulating an infinite loop unwinds the
  // caller without running its destructors, so what the frame refers to stays where it is.
  emscripten_set_main_loop_arg(RunOne, nullptr, 0, 1);
}

bool FrameLoop::PacedByHost() { return true; }

}  // namespace engine
