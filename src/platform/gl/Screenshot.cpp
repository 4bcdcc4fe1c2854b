#include "platform/gl/Screenshot.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

Screenshot::Screenshot(int width, int height, std::vector<uint8_t> rgbaTopDown)
    : width_(width), height_(height), pixels_(std::move(rgbaTopDown)) {
  if (width_ <= 0 || height_ <= 0 || pixels_.size() != static_cast<size_t>(width_) * height_ * 4) {
    width_ = height_ = 0;
    pixels_.clear();
  }
}

Screenshot Screenshot::ReadPixels(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> bottomUp(row * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  for (int y = 0; y < height; ++y) {
    std::memcpy(topDown.data() + row * y, bottomUp.data() + row * (height - 1 - y), row);
  }
  return Screenshot(width, height, std::move(topDown));
}

Rgba8 Screenshot::At(int x, int y) const {
  if (pixels_.empty()) return {};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool Screenshot::SavePng(const std::string& path, std::string* error) const {
  if (pixels_.empty()) {
    if (error) *error = "Screenshot: nothing to write to " + path + " (the picture is empty)";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
    if (error) *error = "Screenshot: could not write " + path + " (is the folder there and writable?)";
    return false;
  }
  return true;
}

}  // namespace engine
