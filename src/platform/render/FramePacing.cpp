#include "platform/render/FramePacing.h"

namespace engine {
namespace {
int target = -1;
int refresh = FramePacing::kDefaultRefreshRate;
}  // namespace

int FramePacing::TargetFrameRate() { return target; }
void FramePacing::SetTargetFrameRate(int framesPerSecond) { target = framesPerSecond; }
int FramePacing::RefreshRate() { return refresh; }
void FramePacing::SetRefreshRate(int hertz) { refresh = hertz > 0 ? hertz : kDefaultRefreshRate; }
double FramePacing::MinFrameSeconds() { return target > 0 ? 1.0 / static_cast<double>(target) : 0.0; }

void FramePacing::Reset() {
  target = -1;
  refresh = kDefaultRefreshRate;
}

}  // namespace engine
