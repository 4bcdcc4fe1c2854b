#include "platform/math/Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/math/Mathf.h"

namespace engine {
namespace {

float Slope(const Curve& c, float t, float h = 1e-3f) { return (c.Evaluate(t + h) - c.Evaluate(t - h)) / (2.0f * h); }

TEST(Curve, EmptyAndSingleKey) {
  Curve empty;
  for (float t : {-1.0f, 0.0f, 3.0f}) EXPECT_EQ(0.0f, empty.Evaluate(t));
  EXPECT_EQ(0.0f, empty.Length());

  Curve one;
  one.AddKey({2.0f, 7.0f, 5.0f, -5.0f});
  for (float t : {-10.0f, 2.0f, 2.5f, 100.0f}) EXPECT_EQ(7.0f, one.Evaluate(t));
  EXPECT_EQ(2.0f, one.Length());
}

TEST(Curve, LinearIsExactlyLinearAndClampsOutside) {
  Curve c = Curve::Linear(1, 10, 3, 20);
  struct Case {
    float t, v;
  };
  const std::vector<Case> cases = {
      {-5, 10}, {1, 10}, {1.5f, 12.5f}, {2, 15}, {2.9f, 19.5f}, {3, 20}, {30, 20},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.t);
    EXPECT_NEAR(k.v, c.Evaluate(k.t), 1e-4f);
  }
  // Arguments in falling-time order describe the same line.
  Curve reversed = Curve::Linear(3, 20, 1, 10);
  EXPECT_NEAR(12.5f, reversed.Evaluate(1.5f), 1e-4f);
  EXPECT_EQ(3.0f, c.Length());
  // No span: the end value throughout, without dividing by zero.
  EXPECT_EQ(4.0f, Curve::Linear(1, 2, 1, 4).Evaluate(0.0f));
}

TEST(Curve, EaseInOutIsFlatAtTheEnds) {
  Curve c = Curve::EaseInOut(0, 2, 4, 6);
  for (float t : {0.0f, 0.5f, 1.0f, 2.0f, 3.3f, 4.0f}) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(Mathf::SmoothStep(2, 6, t / 4.0f), c.Evaluate(t), 1e-5f);
  }
  EXPECT_NEAR(0.0f, Slope(c, 0.01f), 0.05f);
  EXPECT_NEAR(0.0f, Slope(c, 3.99f), 0.05f);
  EXPECT_NEAR(1.5f, Slope(c, 2.0f), 1e-2f);  // steepest in the middle: 1.5 x the average slope
  EXPECT_EQ(2.0f, c.Evaluate(-1));
  EXPECT_EQ(6.0f, c.Evaluate(5));
}

TEST(Curve, HermiteUsesLeftOutTangentAndRightInTangent) {
  Curve c;
  // The inTangent of the left key and outTangent of the right key face away from the segment
  // and must not affect it.
  c.AddKey({0.0f, 0.0f, 100.0f, 1.0f});
  c.AddKey({2.0f, 1.0f, -1.0f, -100.0f});
  EXPECT_NEAR(1.0f, c.Evaluate(1.0f), 1e-5f);  // h00*0 + h10*2*1 + h01*1 + h11*2*(-1)
  EXPECT_NEAR(0.53125f, c.Evaluate(0.5f), 1e-5f);
  EXPECT_NEAR(1.0f, Slope(c, 0.001f, 1e-3f), 1e-2f);   // leaves the left key at its outTangent
  EXPECT_NEAR(-1.0f, Slope(c, 1.999f, 1e-3f), 1e-2f);  // arrives at the right key at its inTangent
}

TEST(Curve, KeysStaySortedAndEachSegmentUsesItsNeighbours) {
  Curve c;
  EXPECT_EQ(0, c.AddKey(5, 50));
  EXPECT_EQ(0, c.AddKey(1, 10));
  EXPECT_EQ(1, c.AddKey(3, 0));
  const std::vector<Keyframe>& keys = c.Keys();
  ASSERT_EQ(3u, keys.size());
  EXPECT_EQ(1.0f, keys[0].time);
  EXPECT_EQ(3.0f, keys[1].time);
  EXPECT_EQ(5.0f, keys[2].time);
  // Flat tangents: each segment is an S between its two keys' values.
  EXPECT_NEAR(5.0f, c.Evaluate(2), 1e-5f);
  EXPECT_NEAR(25.0f, c.Evaluate(4), 1e-5f);
  EXPECT_EQ(0.0f, c.Evaluate(3));

  EXPECT_TRUE(c.RemoveKey(1));
  EXPECT_NEAR(30.0f, c.Evaluate(3), 1e-5f);
  EXPECT_FALSE(c.RemoveKey(2));
  EXPECT_FALSE(c.RemoveKey(-1));
}

TEST(Curve, BadKeysAreRejectedAndNothingIsLost) {
  Curve c = Curve::Linear(0, 0, 1, 1);
  EXPECT_EQ(-1, c.AddKey(1.0f, 99.0f));  // a key already sits at 1
  EXPECT_EQ(-1, c.AddKey(NAN, 1.0f));
  EXPECT_EQ(-1, c.AddKey(INFINITY, 1.0f));
  EXPECT_EQ(-1, c.AddKey(0.5f, NAN));
  EXPECT_EQ(-1, c.AddKey({0.5f, 1.0f, NAN, 0.0f}));
  ASSERT_EQ(2u, c.Keys().size());
  EXPECT_EQ(1.0f, c.Evaluate(1.0f));
  EXPECT_NEAR(0.5f, c.Evaluate(0.5f), 1e-5f);
  // Evaluating at NaN does not spread it.
  EXPECT_FALSE(std::isnan(c.Evaluate(NAN)));
  Curve list{{0, 1}, {0, 2}, {1, 3}};
  EXPECT_EQ(2u, list.Keys().size());
  EXPECT_EQ(1.0f, list.Evaluate(0));
}

TEST(Curve, InfiniteTangentHoldsUntilTheNextKey) {
  Curve c;
  c.AddKey({0, 1, 0, INFINITY});
  c.AddKey({1, 5, 0, 0});
  EXPECT_EQ(1.0f, c.Evaluate(0.0f));
  EXPECT_EQ(1.0f, c.Evaluate(0.999f));
  EXPECT_EQ(5.0f, c.Evaluate(1.0f));
}

}  // namespace
}  // namespace engine
