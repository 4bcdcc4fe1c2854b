/*
 * Builds smaller copies of an RGBA image and uploads them as mipmap levels. Taps works out the
 * sampling along one axis, HalfLevel combines two such lists into the next level, and
 * UploadMipmapped repeats that on its own result until both sides are 1.
 */
#include "platform/gl/MipChain.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/gl/GlApi.h"

namespace engine {

namespace {

// Where each texel of a level `to` wide samples the level `from` wide: the two texels either
// side of its centre and the weight of the second.
struct Tap {
  int first, second;
  int weight;  // in 256ths
};

// Between two texel values by a weight in 256ths, rounded as the filtering hardware rounds.
int Lerp(int a, int b, int weight) { return a + (((b - a) * weight + 128) >> 8); }

// From 4 to 2 the pairs are 0,1 and 2,3 at weight 128. From 5 to 2 the centres are 0.75 and 3.25,
// giving 0,1 at 192 and 3,4 at 64. The clamps keep both indices inside the level, so a side of 1
// samples texel 0 twice.
std::vector<Tap> Taps(int from, int to) {
  std::vector<Tap> taps(static_cast<size_t>(to));
  for (int i = 0; i < to; ++i) {
    const float centre = (static_cast<float>(i) + 0.5f) * static_cast<float>(from) / static_cast<float>(to) - 0.5f;
    const float below = std::floor(centre);
    const int first = std::clamp(static_cast<int>(below), 0, from - 1);
    const int weight = static_cast<int>(std::lround((centre - below) * 256.0f));
    taps[static_cast<size_t>(i)] = {first, std::min(first + 1, from - 1), weight};
  }
  return taps;
}

}  // namespace

MipLevel HalfLevel(const uint8_t* rgba, int width, int height) {
  MipLevel level;
  level.width = std::max(1, width / 2);
  level.height = std::max(1, height / 2);
  level.rgba.resize(static_cast<size_t>(level.width) * static_cast<size_t>(level.height) * 4);
  const std::vector<Tap> across = Taps(width, level.width);
  const std::vector<Tap> down = Taps(height, level.height);
  const auto at = [&](int x, int y, int channel) {
    return static_cast<int>(rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 +
                                 static_cast<size_t>(channel)]);
  };
  uint8_t* out = level.rgba.data();
  for (const Tap& row : down) {
    for (const Tap& column : across) {
      for (int c = 0; c < 4; ++c) {
        // Rounding happens at each step: 10, 20 over 30, 41 gives 15 and 36, then 26.
        const int top = Lerp(at(column.first, row.first, c), at(column.second, row.first, c), column.weight);
        const int bottom = Lerp(at(column.first, row.second, c), at(column.second, row.second, c), column.weight);
        *out++ = static_cast<uint8_t>(Lerp(top, bottom, row.weight));
      }
    }
  }
  return level;
}

void UploadMipmapped(const uint8_t* rgba, int width, int height) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  MipLevel level;
  const uint8_t* above = rgba;
  int levelNumber = 0;
  // Runs while either side exceeds 1: 5 x 2 goes to 2 x 1, then 1 x 1.
  while (width > 1 || height > 1) {
    level = HalfLevel(above, width, height);
    width = level.width;
    height = level.height;
    // The assignment replaced the storage `above` pointed into, so it must be set again before the
    // next use.
    above = level.rgba.data();
    glTexImage2D(GL_TEXTURE_2D, ++levelNumber, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, above);
  }
}

}  // namespace engine
