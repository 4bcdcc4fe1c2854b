// The game's 9:16 picture inside windows of every shape.
#include "platform/render/Letterbox.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Runs Letterbox::Fit over a table of window sizes and compares the pixel rectangles exactly,
// including rounding, empty windows and a meaningless aspect ratio.
TEST(LetterboxTest, ThePictureIsTheLargestCentred916RectangleWithBarsBesideOrAbove) {
  struct Case {
    int width, height;
    PixelRect expected;
    const char* what;
  };
  // Sizes and offsets round down. For 1280 x 720 the width is 720 * 9 / 16 = 405, leaving 875
  // pixels of bar: 437 on the left and 438 on the right. For 540 x 300 the width 168.75 becomes
  // 168.
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}, "the picture's own shape: no bars"},
      {1280, 720, {437, 0, 405, 720}, "wide: bars left and right"},
      {540, 300, {186, 0, 168, 300}, "a small wide window"},
      {540, 1200, {0, 120, 540, 960}, "tall: bars above and below"},
      {541, 960, {0, 0, 540, 960}, "one pixel too wide: the odd bar pixel goes right"},
      {1, 1000, {0, 499, 1, 1}, "a sliver still draws a pixel"},
      {0, 720, {0, 0, 0, 0}, "no area: nothing"},
      {800, -3, {0, 0, 0, 0}, "a side below zero: nothing"},
  };
  for (const Case& c : cases) {
    const PixelRect r = Letterbox::Fit(c.width, c.height);
    EXPECT_EQ(r, c.expected) << c.what << ": got " << r.X << ", " << r.Y << ", " << r.Width << " x " << r.Height;
  }
  EXPECT_EQ(Letterbox::Fit(300, 200, 0, 16), (PixelRect{0, 0, 300, 200})) << "a shape that is not one fills";
}

}  // namespace
}  // namespace engine
