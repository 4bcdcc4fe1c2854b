#pragma once
// Ready-made timed routines: a call after a delay, after two frames, or repeatedly. Build one and
// start it on your own component; building has no effect by itself. None of them advances while
// the game is paused (they count scaled frame time).
#include <functional>
#include <utility>

#include "platform/runtime/Routine.h"

namespace game {

class RoutineCollection {
 public:
  using Callback = std::function<void()>;

  // Calls `action` once `delay` seconds of frame time have passed; at once (inside the start call)
  // for a delay of 0 or less.
  static engine::Routine DelayBy(float delay, Callback action);
  // Calls `action` on the second frame after the one it was started in.
  static engine::Routine DelayFrame(Callback action);
  // Calls `action` about every `period` seconds, each cycle's period drawn from
  // [period - periodDelta, period + periodDelta] (exactly `period` when periodDelta is 0).
  static engine::Routine Repeat(float period, Callback action, float periodDelta);
  // The same with each cycle's period drawn from [period.first, period.second].
  static engine::Routine Repeat(std::pair<float, float> period, Callback action);
};

}  // namespace game
