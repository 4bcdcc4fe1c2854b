/*
 * Holds the frame clock in one static record that BeginFrame advances and the getters read. A new
 * time scale shows in TimeScale at once, but in the deltas only from the next BeginFrame.
 */
#include "platform/runtime/Time.h"

#include <algorithm>

namespace engine {
namespace {

struct Clock {
  float delta = 0.0f;
  float unscaledDelta = 0.0f;
  float smoothDelta = 0.0f;
  float scale = 1.0f;
  uint64_t frame = 0;
  double scaledTime = 0.0;
  double unscaledTime = 0.0;
};

Clock& clock() {
  static Clock c;
  return c;
}

}  // namespace

float Time::DeltaTime() { return clock().delta; }
float Time::UnscaledDeltaTime() { return clock().unscaledDelta; }
float Time::SmoothDeltaTime() { return clock().smoothDelta; }
float Time::TimeScale() { return clock().scale; }
void Time::SetTimeScale(float scale) { clock().scale = std::max(0.0f, scale); }
uint64_t Time::FrameCount() { return clock().frame; }
double Time::ScaledTime() { return clock().scaledTime; }
double Time::UnscaledTime() { return clock().unscaledTime; }

// The scale goes back to 1 and the next frame is number 1 again, which reseeds the smoothing.
void Time::Reset() { clock() = Clock{}; }

void Time::BeginFrame(float realDeltaTime) {
  Clock& c = clock();
  realDeltaTime = std::max(0.0f, realDeltaTime);
  ++c.frame;
  c.unscaledDelta = realDeltaTime;
  // The cap comes before the scale: a 1 s frame at scale 2 gives 2/3 s here, while the unscaled
  // delta stays 1 s.
  c.delta = std::min(realDeltaTime, MaximumDeltaTime) * c.scale;
  // Exponential smoothing, seeded by the first frame so it does not ramp up from zero.
  c.smoothDelta = c.frame == 1 ? c.delta : c.smoothDelta + (c.delta - c.smoothDelta) * 0.2f;
  c.scaledTime += c.delta;
  c.unscaledTime += realDeltaTime;
}

}  // namespace engine
