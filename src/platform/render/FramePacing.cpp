/*
 * Keeps the target and refresh rates in two file-level variables, and derives the shortest frame
 * time from the target on request.
 */
#include "platform/render/FramePacing.h"

namespace engine {
namespace {
int targetRate = -1;
int refreshRate = FramePacing::kDefaultRefreshRate;
}  // namespace

int FramePacing::TargetFrameRate() { return targetRate; }
void FramePacing::SetTargetFrameRate(int framesPerSecond) { targetRate = framesPerSecond; }
int FramePacing::RefreshRate() { return refreshRate; }
void FramePacing::SetRefreshRate(int hertz) { refreshRate = hertz > 0 ? hertz : kDefaultRefreshRate; }
// A target of 50 gives 0.02 seconds; the check also keeps a target of 0 out of the division.
double FramePacing::MinFrameSeconds() { return targetRate > 0 ? 1.0 / static_cast<double>(targetRate) : 0.0; }

void FramePacing::Reset() {
  targetRate = -1;
  refreshRate = kDefaultRefreshRate;
}

}  // namespace engine
