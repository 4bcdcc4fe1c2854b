#pragma once
// A picture of what was drawn: the framebuffer read back as RGBA8 rows from the top (the way
// image files and people read them), with pixel lookups for tests and a PNG writer.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

class Screenshot {
 public:
  Screenshot() = default;
  Screenshot(int width, int height, std::vector<uint8_t> rgbaTopDown);

  // Reads width x height pixels from the bottom-left of the current read framebuffer (the back
  // buffer, before SwapBuffers). Needs a current context; a size that is not positive gives an
  // empty screenshot.
  static Screenshot ReadPixels(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return pixels_.empty(); }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

  // y counted from the top row. Outside the picture: clamped to its edge (transparent black
  // when empty).
  Rgba8 At(int x, int y) const;
  // y counted from the bottom, as screen and interface coordinates are.
  Rgba8 AtFromBottom(int x, int y) const { return At(x, height_ - 1 - y); }

  // Writes a PNG; false with the reason in `error` when the file cannot be written.
  bool SavePng(const std::string& path, std::string* error = nullptr) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
