#pragma once
// The frame clock the game reads: scaled and unscaled frame time, a smoothed frame time, the global
// time scale, the fixed physics step and the frame count. The world advances it once per frame.
#include <cstdint>

namespace engine {

// What the world's frame clock holds; read through Time.
struct FrameClock {
  float delta = 0.0f;
  float unscaledDelta = 0.0f;
  float smoothDelta = 0.0f;
  float scale = 1.0f;
  uint64_t frame = 0;
  double scaledTime = 0.0;
  double unscaledTime = 0.0;
};

class Time {
 public:
  static constexpr float FixedDeltaTime = 0.02f;
  static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

  // Scaled duration of this frame: real frame time (capped) x time scale; 0 while paused.
  static float DeltaTime() { return clock_.delta; }
  // Real duration of this frame.
  static float UnscaledDeltaTime() { return clock_.unscaledDelta; }
  static float SmoothDeltaTime() { return clock_.smoothDelta; }
  static float TimeScale() { return clock_.scale; }
  static void SetTimeScale(float scale);  // negative values are read as 0
  // Frames begun since the world started; the first frame is 1.
  static uint64_t FrameCount() { return clock_.frame; }
  // Scaled and real seconds since the world started, as of the beginning of this frame.
  static double ScaledTime() { return clock_.scaledTime; }
  static double UnscaledTime() { return clock_.unscaledTime; }

 private:
  friend class World;
  static void Reset();
  static void BeginFrame(float realDeltaTime);

  // Read inline: routines and components ask for it on every step.
  static inline FrameClock clock_;
};

}  // namespace engine
