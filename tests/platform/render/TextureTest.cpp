// Procedural textures and what happens with unusable pixel data.
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include "platform/base/Log.h"

namespace engine {
namespace {

// Checks how textures fill, clamp and round their pixels, stored as four bytes each in rows from
// the bottom, and how unusable data is padded and reported.
TEST(TextureTest, CheckerAlternatesCellsFromTheBottomLeft) {
  Texture t = Texture::Checker(8, 4, 2, Color::White, Color::Black);
  EXPECT_EQ(t.Width(), 8);
  EXPECT_EQ(t.Height(), 4);
  EXPECT_EQ(t.Pixels().size(), 8u * 4u * 4u);
  EXPECT_EQ(t.GetPixel(0, 0), Color::White);
  EXPECT_EQ(t.GetPixel(1, 1), Color::White);
  EXPECT_EQ(t.GetPixel(2, 0), Color::Black);
  EXPECT_EQ(t.GetPixel(0, 2), Color::Black);
  // With cells of 2 pixels, (3, 3) is in cell (1, 1); the cell indices add up to an even number,
  // so it is white, while (2, 0) in cell (1, 0) is black.
  EXPECT_EQ(t.GetPixel(3, 3), Color::White);
  EXPECT_EQ(t.GetPixel(100, -5), t.GetPixel(7, 0)) << "outside reads the nearest edge";
}

TEST(TextureTest, SolidColourIsStoredAsRoundedBytes) {
  Texture t = Texture::SolidColor({1.0f, 0.5f, 0.0f, 0.25f}, 2, 2);
  // 0.5 * 255 = 127.5 rounds to 128, and 63.75 to 64; cutting off would give 127 and 63.
  const uint8_t expected[4] = {255, 128, 0, 64};
  for (size_t i = 0; i < t.Pixels().size(); ++i) EXPECT_EQ(t.Pixels()[i], expected[i % 4]) << i;
  EXPECT_EQ(Texture::ToByte(2.0f), 255);
  EXPECT_EQ(Texture::ToByte(-1.0f), 0);
}

TEST(TextureTest, UnusableDataIsReportedAndShowsMagenta) {
  LogCapture log;
  Texture empty(0, 3);
  EXPECT_EQ(empty.Width(), 1);
  EXPECT_EQ(empty.GetPixel(0, 0), Texture::kMissingColor);

  // Two pixels' worth of data for a 2 x 2 texture: those two are kept.
  Texture short_(2, 2, std::vector<uint8_t>{10, 20, 30, 40, 50, 60, 70, 80});
  EXPECT_EQ(short_.Pixels().size(), 16u);
  EXPECT_EQ(short_.Pixels()[4], 50);
  // The 8 bytes given fill the bottom row, so the row above is the part padded with the missing
  // colour.
  EXPECT_EQ(short_.GetPixel(0, 1), Texture::kMissingColor);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

}  // namespace
}  // namespace engine
