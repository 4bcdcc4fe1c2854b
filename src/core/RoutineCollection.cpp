/*
 * Coroutines that count frame time by suspending once per frame and then run the callback. An
 * empty callback is skipped, but the waiting still happens.
 */
#include "core/RoutineCollection.h"

#include "platform/base/Time.h"
#include "platform/services/Random.h"

namespace game {

using engine::NextFrame;
using engine::Routine;
using engine::Time;

Routine RoutineCollection::DelayBy(float delay, Callback action) {
  float remaining = delay;
  // The starting frame's time counts too: a delay of 0.05 at 0.02 per frame goes 0.03, 0.01, -0.01
  // and calls on the third frame after the start.
  while (remaining > 0.0f) {
    remaining -= Time::DeltaTime();
    co_await NextFrame{};
  }
  if (action) action();
}

Routine RoutineCollection::DelayFrame(Callback action) {
  co_await NextFrame{};
  co_await NextFrame{};
  if (action) action();
}

Routine RoutineCollection::Repeat(float period, Callback action, float periodDelta) {
  for (;;) {
    // Time past the period is dropped, not carried over: a period of 0.05 at 0.02 per frame calls
    // every third frame, 0.06 apart.
    float elapsed = 0.0f;
    const float cycle =
        periodDelta == 0.0f ? period : engine::Random::Range(period - periodDelta, period + periodDelta);
    while (elapsed < cycle) {
      elapsed += Time::DeltaTime();
      co_await NextFrame{};
    }
    // A cycle of 0 or less would call without ever yielding and hang the frame; it waits one.
    if (cycle <= 0.0f) co_await NextFrame{};
    if (action) action();
  }
}

Routine RoutineCollection::Repeat(std::pair<float, float> period, Callback action) {
  for (;;) {
    float elapsed = 0.0f;
    const float cycle = engine::Random::Range(period.first, period.second);
    while (elapsed < cycle) {
      elapsed += Time::DeltaTime();
      co_await NextFrame{};
    }
    if (cycle <= 0.0f) co_await NextFrame{};
    if (action) action();
  }
}

}  // namespace game
