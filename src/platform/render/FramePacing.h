#pragma once
// How fast the game asks to be drawn: the target frame rate (frames a second; 0 or less means as
// fast as the display allows) and the refresh rate of the screen's current display mode, which
// the app reads from the window. The window loop honours the target with vsync or a frame cap.
namespace engine {

class FramePacing {
 public:
  static constexpr int kDefaultRefreshRate = 60;

  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  // The current display mode's refresh rate in hertz; kDefaultRefreshRate until the app sets it.
  static int RefreshRate();
  // A rate that is not positive (a display that does not say) keeps the default.
  static void SetRefreshRate(int hertz);
  // Seconds a frame should take at least to keep to the target; 0 when there is no cap.
  static double MinFrameSeconds();
  // Back to no target and the default refresh rate.
  static void Reset();
};

}  // namespace engine
