// Mipmaps made on the CPU against the driver's own glGenerateMipmap, level by level, for even,
// odd and one-texel-wide images: same sizes, same texels within one step per channel.
#include "platform/gl/MipChain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gl/GlApi.h"
#include "platform/gl/GlTestFixture.h"

namespace engine {
namespace {

// Compares the mipmaps that UploadMipmapped makes with those of glGenerateMipmap, using real
// textures in the fixture's GL context. Each case uploads the same noise to two textures, then
// walks down both chains together, reading every level back and comparing bytes. The walk works
// out each level's expected size itself, and one query past the end shows that the chain stops at
// 1 x 1.
class MipChainTest : public gltest::GlTest {};

std::vector<uint8_t> Noise(int width, int height, uint32_t seed) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (uint8_t& b : rgba) {
    // Unsigned arithmetic wraps, so a seed gives the same image on every run. The top byte is used
    // because the low bits of such a generator repeat after very few steps.
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(seed >> 24);
  }
  return rgba;
}

std::vector<uint8_t> ReadLevel(int level, int width, int height) {
  std::vector<uint8_t> texels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Rows are packed without padding, which is what the buffer size above assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  return texels;
}

TEST_F(MipChainTest, LevelsMatchTheDriversOwn) {
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{16, 8}, Case{4, 4}, Case{3, 1}, Case{2, 1}, Case{5, 3}, Case{1, 7}, Case{6, 10}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::vector<uint8_t> image = Noise(c.width, c.height, static_cast<uint32_t>(c.width * 31 + c.height));
    GLuint ours = 0, theirs = 0;
    glGenTextures(1, &ours);
    glGenTextures(1, &theirs);
    glBindTexture(GL_TEXTURE_2D, theirs);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, c.width, c.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, ours);
    UploadMipmapped(image.data(), c.width, c.height);

    int width = c.width, height = c.height, levels = 0;
    for (int level = 0;; ++level) {
      GLint w = 0, h = 0;
      glBindTexture(GL_TEXTURE_2D, ours);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
      // The size checks must stop the test before ReadLevel: it sizes its buffer from the expected
      // width and height, while GL writes as many texels as the level really has.
      ASSERT_EQ(w, width) << "level " << level;
      ASSERT_EQ(h, height) << "level " << level;
      const std::vector<uint8_t> got = ReadLevel(level, width, height);
      glBindTexture(GL_TEXTURE_2D, theirs);
      const std::vector<uint8_t> want = ReadLevel(level, width, height);
      int worst = 0;
      // The bytes are promoted to int before the subtraction, so a negative difference does not
      // wrap.
      for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(got[i] - want[i]));
      EXPECT_LE(worst, 1) << "level " << level;
      ++levels;
      if (width == 1 && height == 1) break;
      // Sizes halve rounding down but stay at least 1: 5 x 3 goes to 2 x 1 and then 1 x 1, which
      // makes three levels.
      width = std::max(1, width / 2);
      height = std::max(1, height / 2);
    }
    // The chain goes down to 1 x 1, so the texture is complete for mipmapped sampling.
    GLint below = -1;
    glBindTexture(GL_TEXTURE_2D, ours);
    // Levels count from 0, so this index is one past the last. A level that was never defined has
    // width 0, and starting from -1 shows that the query did write an answer.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, levels, GL_TEXTURE_WIDTH, &below);
    EXPECT_EQ(below, 0);
    glDeleteTextures(1, &ours);
    glDeleteTextures(1, &theirs);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

}  // namespace
}  // namespace engine
