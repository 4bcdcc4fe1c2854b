/*
 * Fits the picture's shape into a pixel area by trying the full height first and falling back to
 * the full width.
 */
#include "platform/render/Letterbox.h"

#include <algorithm>
#include <cstdint>

namespace engine {

PixelRect Letterbox::Fit(int width, int height, int pictureWidth, int pictureHeight) {
  if (width <= 0 || height <= 0) return {};
  if (pictureWidth <= 0 || pictureHeight <= 0) return {0, 0, width, height};
  PixelRect r;
  // Integer arithmetic, so the same window always gives the same pixels.
  const int64_t widthForHeight = static_cast<int64_t>(height) * pictureWidth / pictureHeight;
  // A 1000 x 960 area at 9:16 needs width 540, so X is 230; 540 x 1200 would need 675, so height
  // becomes 960 and Y 120.
  if (widthForHeight <= width) {
    r.Height = height;
    r.Width = static_cast<int>(std::max<int64_t>(1, widthForHeight));
  } else {
    r.Width = width;
    r.Height = static_cast<int>(std::max<int64_t>(1, static_cast<int64_t>(width) * pictureHeight / pictureWidth));
  }
  r.X = (width - r.Width) / 2;
  r.Y = (height - r.Height) / 2;
  return r;
}

}  // namespace engine
