#pragma once
// A headless run of what exists so far: a road, a convoy car and a few bikers following it, and
// the game-state hub carrying a run from start to its end, printed line by line.
#include <cstdint>
#include <iosfwd>

namespace app {

struct DemoResult {
  int frames = 0;
  bool won = false;
};

DemoResult RunHeadlessDemo(int frames, uint32_t seed, std::ostream& out);

}  // namespace app
