/*
 * Stores an image as RGBA8, four bytes a pixel, and converts to and from float colours at the
 * edges. The constructors settle the size and buffer, and the pixel methods rely on the two
 * agreeing. Bad sizes or byte counts are logged and show up as magenta instead of failing.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/base/Log.h"

namespace engine {
namespace {

bool GoodSize(int width, int height, const char* what) {
  if (width > 0 && height > 0) return true;
  Log::Error(std::string(what) + ": size " + std::to_string(width) + " x " + std::to_string(height) +
             " is not positive; made a 1 x 1 magenta texture instead");
  return false;
}

}  // namespace

Texture::Texture() : pixels_(4, 255) {}

Texture::Texture(int width, int height, Color fill) {
  if (!GoodSize(width, height, "Texture")) {
    // Four bytes hold the single substitute pixel; the refused width and height are not stored.
    pixels_.resize(4);
    Fill(kMissingColor);
    return;
  }
  width_ = width;
  height_ = height;
  // Widened before multiplying, so a large image does not overflow int.
  pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  Fill(fill);
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) {
  if (!GoodSize(width, height, "Texture")) {
    pixels_.resize(4);
    Fill(kMissingColor);
    return;
  }
  width_ = width;
  height_ = height;
  const size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  if (rgba.size() != expected) {
    Log::Error("Texture: " + std::to_string(width) + " x " + std::to_string(height) + " needs " +
               std::to_string(expected) + " bytes of RGBA8, got " + std::to_string(rgba.size()) +
               "; the missing pixels are magenta and extra bytes are dropped");
    // Rounded down to whole pixels, so none mixes given and substitute bytes: 7 bytes for a 2 x 1
    // image keep 4, and the second pixel is all magenta.
    const size_t kept = std::min(expected, rgba.size()) / 4 * 4;
    pixels_.resize(expected);
    std::copy(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(kept), pixels_.begin());
    for (size_t i = kept; i < expected; i += 4) {
      pixels_[i] = ToByte(kMissingColor.r);
      pixels_[i + 1] = ToByte(kMissingColor.g);
      pixels_[i + 2] = ToByte(kMissingColor.b);
      pixels_[i + 3] = ToByte(kMissingColor.a);
    }
    return;
  }
  pixels_ = std::move(rgba);
}

Texture Texture::SolidColor(Color color, int width, int height) { return Texture(width, height, color); }

Texture Texture::Checker(int width, int height, int cellSize, Color a, Color b) {
  Texture t(width, height, a);
  if (cellSize <= 0) {
    Log::Error("Texture::Checker: cell size " + std::to_string(cellSize) + " is not positive; used 1");
    cellSize = 1;
  }
  // Loops over the texture's own size, not the arguments, which may have been refused.
  for (int y = 0; y < t.height_; ++y) {
    for (int x = 0; x < t.width_; ++x) {
      // Cells whose column and row add up to an odd number get b: with cellSize 2, the pixel at
      // (2, 0) is in cell (1, 0) and takes b, while (2, 2) stays a.
      if (((x / cellSize) + (y / cellSize)) % 2 == 1) t.SetPixel(x, y, b);
    }
  }
  return t;
}

uint8_t Texture::ToByte(float channel) {
  // Rounding NaN to an integer has no defined result, so it is settled here.
  if (std::isnan(channel)) return 0;
  // Rounds to nearest: 0.5 becomes 127.5 and is stored as 128, so a colour read back may differ
  // slightly from the one set.
  return static_cast<uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
}

Color Texture::GetPixel(int x, int y) const {
  // Reads outside the image return the nearest edge pixel, whereas SetPixel ignores writes there.
  x = Mathf::Clamp(x, 0, width_ - 1);
  y = Mathf::Clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[Offset(x, y)];
  return {static_cast<float>(p[0]) / 255.0f, static_cast<float>(p[1]) / 255.0f, static_cast<float>(p[2]) / 255.0f,
          static_cast<float>(p[3]) / 255.0f};
}

void Texture::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[Offset(x, y)];
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  p[3] = ToByte(color.a);
}

void Texture::Fill(Color color) {
  const uint8_t c[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  // Steps by whole pixels, so the buffer must already have its final size, a multiple of 4.
  for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(c, c + 4, pixels_.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace engine
