#include "platform/base/Time.h"

#include <algorithm>

namespace engine {

void Time::SetTimeScale(float scale) { clock_.scale = std::max(0.0f, scale); }

void Time::Reset() { clock_ = FrameClock{}; }

void Time::BeginFrame(float realDeltaTime) {
  FrameClock& c = clock_;
  realDeltaTime = std::max(0.0f, realDeltaTime);
  ++c.frame;
  c.unscaledDelta = realDeltaTime;
  c.delta = std::min(realDeltaTime, MaximumDeltaTime) * c.scale;
  // Exponential smoothing, seeded by the first frame so it does not ramp up from zero.
  c.smoothDelta = c.frame == 1 ? c.delta : c.smoothDelta + (c.delta - c.smoothDelta) * 0.2f;
  c.scaledTime += c.delta;
  c.unscaledTime += realDeltaTime;
}

}  // namespace engine
