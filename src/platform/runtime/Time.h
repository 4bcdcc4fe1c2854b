#pragma once
// The frame clock the game reads: scaled and unscaled frame time, a smoothed frame time, the global
// time scale, the fixed physics step and the frame count. The world advances it once per frame.
#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr float FixedDeltaTime = 0.02f;
  static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

  // Scaled duration of this frame: real frame time (capped) x time scale; 0 while paused.
  static float DeltaTime();
  // Real duration of this frame.
  static float UnscaledDeltaTime();
  static float SmoothDeltaTime();
  static float TimeScale();
  static void SetTimeScale(float scale);  // negative values are read as 0
  // Frames begun since the world started; the first frame is 1.
  static uint64_t FrameCount();
  // Scaled and real seconds since the world started, as of the beginning of this frame.
  static double ScaledTime();
  static double UnscaledTime();

 private:
  friend class World;
  static void Reset();
  static void BeginFrame(float realDeltaTime);
};

}  // namespace engine
