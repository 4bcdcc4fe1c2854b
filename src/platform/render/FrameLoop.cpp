#include "platform/render/FrameLoop.h"

namespace engine {

// Taken by value as the browser's loop, which keeps it, takes it.
void FrameLoop::Run(std::function<bool()> frame) {  // NOLINT(performance-unnecessary-value-param)
  while (frame()) {}
}

bool FrameLoop::PacedByHost() { return false; }

}  // namespace engine
