#pragma once
// The size of the screen the game draws to, in pixels, and its DPI scale. The app sets it from
// the window; headless runs keep the portrait default of 540 x 960.
namespace engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  static int Width();
  static int Height();
  // Width over height; the camera's aspect ratio.
  static float Aspect();
  // Physical pixels per logical pixel (1 on an ordinary desktop, 2 on a high-density display).
  static float DpiScale();

  // A size that is not positive is refused with a warning and the previous size kept.
  static void SetSize(int width, int height);
  // A scale that is not positive and finite is refused with a warning.
  static void SetDpiScale(float scale);
  // Back to 540 x 960 at scale 1 (tests start from here).
  static void Reset();
};

}  // namespace engine
