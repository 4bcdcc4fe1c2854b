#pragma once
// An RGBA8 image in memory, row 0 at the bottom (as OpenGL reads it). Built procedurally or from
// pixels, then shared read-only (std::shared_ptr<const Texture>) by materials and images.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace engine {

class Texture {
 public:
  // The colour a texture takes where its data was unusable, so the mistake shows on screen.
  static constexpr Color kMissingColor{1.0f, 0.0f, 1.0f, 1.0f};

  // A 1 x 1 white texture.
  Texture();
  // width x height, every pixel `fill`. A side that is not positive is reported and gives a
  // 1 x 1 texture of kMissingColor.
  Texture(int width, int height, Color fill = Color::Clear);
  // From packed RGBA8 rows, bottom row first. Data of the wrong length is reported; the pixels
  // it holds are kept and the rest filled with kMissingColor.
  Texture(int width, int height, std::vector<uint8_t> rgba);

  static Texture SolidColor(Color color, int width = 1, int height = 1);
  // Squares of cellSize pixels alternating between a and b, starting with a at the bottom left.
  static Texture Checker(int width, int height, int cellSize, Color a, Color b);

  std::string Name;

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  const uint8_t* Data() const { return pixels_.data(); }

  // Coordinates outside the image are clamped to its edge.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);  // outside the image: ignored

  static uint8_t ToByte(float channel);  // clamped to [0, 1], rounded

 private:
  void Fill(Color color);
  size_t Offset(int x, int y) const {
    return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  }

  int width_ = 1;
  int height_ = 1;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
