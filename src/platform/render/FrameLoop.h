#pragma once
// The window's frame loop. On the desktop it runs the frames one after another and returns once
// one of them says stop. In the browser the page's animation frames call the frame instead, and
// Run does not return: it leaves the caller where it is, its locals kept as they are, and the
// browser owns the loop from then on.
#include <functional>

namespace engine {

class FrameLoop {
 public:
  // `frame` runs and draws one frame; it returns false to stop the loop.
  static void Run(std::function<bool()> frame);
  // True where the host paces the frames itself (the browser's animation frames): no frame cap of
  // the game's may wait inside a frame there.
  static bool PacedByHost();
};

}  // namespace engine
