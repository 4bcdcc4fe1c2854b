/*
 * Copies a framebuffer's pixels into memory, looks up single pixels there and saves them as a PNG.
 * ReadPixels needs a current GL context and hands its rows, turned top-down, to the constructor;
 * At and SavePng then use only that copy. A picture is either exactly width x height x 4 bytes or
 * empty with zero size.
 */
#include "platform/gl/Screenshot.h"

#include "platform/gl/GlApi.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

Screenshot::Screenshot(int width, int height, std::vector<uint8_t> rgbaTopDown)
    : width_(width), height_(height), pixels_(std::move(rgbaTopDown)) {
  if (width_ <= 0 || height_ <= 0 || pixels_.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
    width_ = height_ = 0;
    pixels_.clear();
  }
}

Screenshot Screenshot::ReadPixels(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
  // Rows are packed with no padding, as the flip below assumes; an alignment of 8 would pad a
  // 3-pixel row from 12 bytes to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  for (int y = 0; y < height; ++y) {
    // GL returns the bottom row first: with height 3, top row 0 comes from GL row 2.
    std::memcpy(topDown.data() + row * static_cast<size_t>(y),
                bottomUp.data() + row * static_cast<size_t>(height - 1 - y), row);
  }
  return Screenshot(width, height, std::move(topDown));
}

Rgba8 Screenshot::At(int x, int y) const {
  if (pixels_.empty()) return {};
  // Coordinates outside the picture give the nearest edge pixel.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p =
      pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool Screenshot::SavePng(const std::string& path, std::string* error) const {
  if (pixels_.empty()) {
    if (error) *error = "Screenshot: nothing to write to " + path + " (the picture is empty)";
    return false;
  }
  // Encoded in memory and written here, so that a failed write or close (a full disk) is caught:
  // stb's own file writer does not check them.
  int size = 0;
  // stb allocates the encoded bytes with malloc by default, hence the free deleter.
  const std::unique_ptr<unsigned char, decltype(&std::free)> png(
      stbi_write_png_to_mem(pixels_.data(), width_ * 4, width_, height_, 4, &size), &std::free);
  if (!png || size <= 0) {
    if (error) *error = "Screenshot: could not encode " + path + " as PNG";
    return false;
  }
  // Reads errno, so call it straight after the failing call.
  auto fail = [&](const char* step) {
    if (error) *error = std::string("Screenshot: ") + step + " " + path + " failed: " + std::strerror(errno);
    return false;
  };
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("opening");
  const unsigned char* data = png.get();
  size_t left = static_cast<size_t>(size);
  while (left > 0) {
    const ssize_t put = ::write(fd, data, left);
    if (put < 0) {
      if (errno == EINTR) continue;
      // close can overwrite errno, so the write's error is kept for the message.
      const int err = errno;
      ::close(fd);
      errno = err;
      return fail("writing");
    }
    // write may take fewer bytes than asked; the loop carries on from there.
    data += put;
    left -= static_cast<size_t>(put);
  }
  if (::close(fd) != 0) return fail("closing");
  return true;
}

}  // namespace engine
