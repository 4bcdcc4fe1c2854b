/*
 * Checks colour construction, the named constants, per-channel arithmetic and interpolation. Whole
 * and copied values are compared exactly, while decimal fractions mostly go through ColorNear,
 * because float sums rarely land on the written decimal.
 */
#include "platform/math/Color.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/math/MathTestUtil.h"

namespace engine {
namespace {

using mathtest::ColorNear;

TEST(Color, ConstructionAndConstants) {
  EXPECT_EQ(1.0f, Color(0.2f, 0.4f, 0.6f).a);
  EXPECT_EQ(0.25f, Color(0.2f, 0.4f, 0.6f, 0.25f).a);
  EXPECT_EQ(Color::Clear, Color());
  EXPECT_EQ(Color(1, 1, 1, 1), Color::White);
  EXPECT_EQ(Color(0, 0, 0, 1), Color::Black);
  EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1), Color::Gray);
  EXPECT_EQ(Color(0, 0, 0, 0), Color::Clear);
  for (Color c : {Color::Red, Color::Green, Color::Blue, Color::Yellow}) EXPECT_EQ(1.0f, c.a);
  // Alpha adds up like the other channels: three opaque colours sum to 3, and taking off 2 brings
  // it back to 1.
  EXPECT_EQ(Color::White, Color::Red + Color::Green + Color::Blue - Color(0, 0, 0, 2));
}

TEST(Color, ArithmeticIsPerChannel) {
  Color a{0.2f, 0.4f, 0.6f, 0.8f};
  Color b{0.5f, 0.25f, 1.0f, 0.5f};
  // Results are not clamped to 0..1: blue gives 0.6 + 1.0 = 1.6 here, and red gives 0.2 - 0.5 =
  // -0.3 below.
  EXPECT_TRUE(ColorNear({0.7f, 0.65f, 1.6f, 1.3f}, a + b));
  EXPECT_TRUE(ColorNear({-0.3f, 0.15f, -0.4f, 0.3f}, a - b));
  EXPECT_TRUE(ColorNear({0.1f, 0.1f, 0.6f, 0.4f}, a * b));
  EXPECT_TRUE(ColorNear({0.6f, 1.2f, 1.8f, 2.4f}, a * 3.0f));
  EXPECT_EQ(a * 0.5f, 0.5f * a);
  EXPECT_TRUE(ColorNear({0.1f, 0.2f, 0.3f, 0.4f}, a / 2.0f));
  Color c = a;
  c -= a;
  EXPECT_EQ(Color::Clear, c);
  EXPECT_EQ(Color(0.2f, 0.4f, 0.6f, 0.0f), a.WithAlpha(0.0f));
}

TEST(Color, LerpClampsItsFactor) {
  Color from{0, 0.5f, 1, 0};
  Color to{1, 0.5f, 0, 1};
  struct Case {
    float t;
    Color expected;
  };
  const std::vector<Case> cases = {{-1, from}, {0, from}, {0.25f, {0.25f, 0.5f, 0.75f, 0.25f}}, {1, to}, {4, to}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_TRUE(ColorNear(c.expected, Color::Lerp(from, to, c.t)));
  }
  // Factor 2 runs as far again past the end: red 0 + 2 x 1 = 2, blue 1 - 2 x 1 = -1.
  EXPECT_TRUE(ColorNear({2, 0.5f, -1, 2}, Color::LerpUnclamped(from, to, 2)));
}

}  // namespace
}  // namespace engine
