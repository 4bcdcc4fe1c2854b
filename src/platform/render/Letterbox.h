#pragma once
// The game's picture inside a window of any shape: the largest rectangle of the picture's shape
// (9:16, the portrait screen the game is laid out for) centred in the window's pixels, with bars
// beside it in a wide window and above and below it in a tall one. Screen takes the picture's
// size, the renderer draws into it, and touches are read relative to it.
namespace engine {

struct PixelRect {
  int X = 0;  // from the left
  int Y = 0;  // from the bottom
  int Width = 0;
  int Height = 0;
  bool operator==(const PixelRect&) const = default;
};

class Letterbox {
 public:
  static constexpr int kPictureWidth = 9;
  static constexpr int kPictureHeight = 16;

  // The picture in an area of `width` x `height` pixels, at least 1 x 1 for any positive area
  // (empty for an area that is not). Bars share the leftover pixels, the odd one going right or
  // up.
  static PixelRect Fit(int width, int height, int pictureWidth = kPictureWidth, int pictureHeight = kPictureHeight);
};

}  // namespace engine
