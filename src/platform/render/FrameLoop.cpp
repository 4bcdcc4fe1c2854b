#include "platform/render/FrameLoop.h"

namespace engine {

void FrameLoop::Run(std::function<bool()> frame) {
  while (frame()) {}
}

bool FrameLoop::PacedByHost() { return false; }

}  // namespace engine
