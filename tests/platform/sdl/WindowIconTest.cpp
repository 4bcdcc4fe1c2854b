// The window's icon: the orange crosshair on a dark disc, clear outside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/Window.h"

namespace engine {
namespace {

TEST(WindowIconTest, ACrosshairOnADarkDiscWithClearCorners) {
  const int size = 64;
  const std::vector<uint8_t> icon = Window::IconPixels(size);
  ASSERT_EQ(icon.size(), static_cast<size_t>(size * size * 4));
  auto at = [&](int x, int y) { return &icon[static_cast<size_t>((y * size + x) * 4)]; };
  const uint8_t* corner = at(1, 1);
  EXPECT_EQ(corner[3], 0) << "clear outside the disc";
  const uint8_t* centre = at(32, 32);
  EXPECT_EQ(centre[3], 255);
  EXPECT_GT(centre[0], 200) << "the orange dot";
  const uint8_t* disc = at(32 + 8, 32 + 8);  // between the dot and the ring, off the cross
  EXPECT_EQ(disc[3], 255);
  EXPECT_LT(disc[0], 60) << "the dark disc";
  const uint8_t* ring = at(32 + 19, 32);  // on the cross's right arm
  EXPECT_GT(ring[0], 200);
  EXPECT_EQ(Window::IconPixels(0).size(), 4u) << "at least one pixel";
}

}  // namespace
}  // namespace engine
