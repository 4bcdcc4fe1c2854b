#include "platform/math/Gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/math/MathTestUtil.h"

namespace engine {
namespace {

using mathtest::ColorNear;

// Red, green, blue at 0.2, 0.5, 0.8, given out of order; alpha fades 1 -> 0 over [0.5, 1] and
// the colour keys' own alpha (0.3) is ignored.
Gradient ThreeColours() {
  Gradient g;
  EXPECT_TRUE(g.SetKeys({{Color(0, 0, 1, 0.3f), 0.8f}, {Color(1, 0, 0, 0.3f), 0.2f}, {Color(0, 1, 0, 0.3f), 0.5f}},
                        {{.alpha = 1.0f, .time = 0.5f}, {.alpha = 0.0f, .time = 1.0f}}));
  return g;
}

TEST(Gradient, NoKeysIsOpaqueWhite) {
  Gradient g;
  for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}) EXPECT_EQ(Color::White, g.Evaluate(t));
}

TEST(Gradient, TwoColourGradient) {
  Gradient g(Color(1, 0, 0, 1), Color(0, 0, 1, 0));
  EXPECT_TRUE(ColorNear({1, 0, 0, 1}, g.Evaluate(0)));
  EXPECT_TRUE(ColorNear({0.5f, 0, 0.5f, 0.5f}, g.Evaluate(0.5f)));
  EXPECT_TRUE(ColorNear({0, 0, 1, 0}, g.Evaluate(1)));
}

TEST(Gradient, EvaluatesAtBetweenAndBeyondKeys) {
  Gradient g = ThreeColours();
  struct Case {
    float t;
    Color expected;
  };
  const std::vector<Case> cases = {
      {0.2f, {1, 0, 0, 1}},                                  // at the first colour key
      {0.5f, {0, 1, 0, 1}},                                  // at a middle key, where alpha starts falling
      {0.8f, {0, 0, 1, 0.4f}},                               // at the last colour key
      {0.35f, {0.5f, 0.5f, 0, 1}},                           // halfway red -> green
      {0.65f, {0, 0.5f, 0.5f, 0.7f}}, {0.0f, {1, 0, 0, 1}},  // before the first colour key: held
      {0.9f, {0, 0, 1, 0.2f}},                               // after the last colour key, alpha still moving
      {-3.0f, {1, 0, 0, 1}},                                 // outside [0, 1]: clamped
      {7.0f, {0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_TRUE(ColorNear(c.expected, g.Evaluate(c.t)));
  }
  ASSERT_EQ(3u, g.ColorKeys().size());
  EXPECT_EQ(0.2f, g.ColorKeys().front().time);
  EXPECT_EQ(0.8f, g.ColorKeys().back().time);
}

TEST(Gradient, TimeIsClampedBeforeKeysAreConsulted) {
  // Keys may sit past 1; t still stops at 1, halfway along this ramp, rather than reaching white.
  Gradient g;
  ASSERT_TRUE(g.SetKeys({{Color::Black, 0.0f}, {Color::White, 2.0f}}, {}));
  EXPECT_TRUE(ColorNear({0.5f, 0.5f, 0.5f, 1}, g.Evaluate(1.0f)));
  EXPECT_TRUE(ColorNear({0.5f, 0.5f, 0.5f, 1}, g.Evaluate(5.0f)));
}

TEST(Gradient, ColourAndAlphaKeysAreIndependent) {
  Gradient alphaOnly;
  ASSERT_TRUE(alphaOnly.SetKeys({}, {{.alpha = 0.0f, .time = 0.0f}, {.alpha = 1.0f, .time = 1.0f}}));
  EXPECT_TRUE(ColorNear({1, 1, 1, 0.25f}, alphaOnly.Evaluate(0.25f)));

  Gradient colourOnly;
  ASSERT_TRUE(colourOnly.SetKeys({{Color(0, 0, 0, 0), 0.0f}, {Color(1, 1, 1, 0), 1.0f}}, {}));
  EXPECT_TRUE(ColorNear({0.5f, 0.5f, 0.5f, 1}, colourOnly.Evaluate(0.5f)));
}

TEST(Gradient, KeysAtTheSameTimeMakeAStep) {
  Gradient g;
  ASSERT_TRUE(g.SetKeys({{Color::Black, 0.0f}, {Color::Black, 0.5f}, {Color::White, 0.5f}, {Color::White, 1.0f}}, {}));
  EXPECT_TRUE(ColorNear(Color::Black, g.Evaluate(0.49f)));
  EXPECT_TRUE(ColorNear(Color::White, g.Evaluate(0.5f)));
}

TEST(Gradient, BadKeysAreRejectedAndOldKeysKept) {
  Gradient g = ThreeColours();
  EXPECT_FALSE(g.SetKeys({{Color::White, NAN}}, {}));
  EXPECT_FALSE(g.SetKeys({{Color(NAN, 0, 0), 0.5f}}, {}));
  EXPECT_FALSE(g.SetKeys({}, {{.alpha = INFINITY, .time = 0.5f}}));
  EXPECT_TRUE(ColorNear({0.5f, 0.5f, 0, 1}, g.Evaluate(0.35f)));
  EXPECT_EQ(3u, g.ColorKeys().size());
  EXPECT_EQ(2u, g.AlphaKeys().size());
  EXPECT_TRUE(ColorNear({1, 0, 0, 1}, g.Evaluate(NAN)));
}

}  // namespace
}  // namespace engine
