#include "platform/services/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/base/Log.h"

namespace engine {
namespace {

// Every test starts from a known seed and hands the shared source back as it found it.
class RandomTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = Random::GetState();
    Random::InitState(2024);
  }
  void TearDown() override { Random::SetState(saved_); }

  // A state whose next raw output is `bits`: xoshiro128** outputs rotl(s1 * 5, 7) * 9, and both
  // multipliers are odd, so the step can be undone.
  static Random::State StateYielding(uint32_t bits) {
    constexpr uint32_t kInverse9 = 954437177u;   // 9 * kInverse9 == 1 mod 2^32
    constexpr uint32_t kInverse5 = 3435973837u;  // 5 * kInverse5 == 1 mod 2^32
    const uint32_t rotated = bits * kInverse9;
    const uint32_t s1 = ((rotated >> 7) | (rotated << 25)) * kInverse5;
    return {{0x9E3779B9u, s1, 0x7F4A7C15u, 0x1234u}};
  }

  Random::State saved_;
};

TEST_F(RandomTest, GeneratorIsXoshiro128StarStar) {
  // Reference outputs of xoshiro128** from the state {1, 2, 3, 4}.
  Random::SetState({{1, 2, 3, 4}});
  const std::vector<uint32_t> expected = {11520u,      0u,          5927040u,    70819200u,   2031721883u,
                                          1637235492u, 1287239034u, 3734860849u, 3729100597u, 4258142804u};
  std::vector<uint32_t> got;
  for (size_t i = 0; i < expected.size(); ++i) got.push_back(Random::NextBits());
  EXPECT_EQ(got, expected);
}

TEST_F(RandomTest, StateYieldingHelperDrivesTheNextOutput) {
  for (uint32_t bits : {0u, 1u, 0xFFFFFFFFu, 0x80000000u}) {
    Random::SetState(StateYielding(bits));
    EXPECT_EQ(Random::NextBits(), bits);
  }
}

TEST_F(RandomTest, SameSeedGivesTheSameSequenceAndAnotherSeedDoesNot) {
  auto draw = [] {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(Random::Value());
      out.push_back(static_cast<float>(Random::Range(0, 1000)));
      out.push_back(Random::Range(-5.0f, 5.0f));
      out.push_back(Random::InsideUnitSphere().x);
      out.push_back(Random::OnUnitSphere().y);
      out.push_back(Random::InsideUnitCircle().x);
    }
    return out;
  };
  Random::InitState(7);
  const auto first = draw();
  Random::InitState(7);
  EXPECT_EQ(draw(), first);
  Random::InitState(8);
  EXPECT_NE(draw(), first);
}

TEST_F(RandomTest, SavedStateReplaysTheSameDraws) {
  Random::Value();
  const Random::State state = Random::GetState();
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 100));
  Random::SetState(state);
  std::vector<int> again;
  for (int i = 0; i < 20; ++i) again.push_back(Random::Range(0, 100));
  EXPECT_EQ(again, first);
}

TEST_F(RandomTest, AllZeroStateIsRefusedWithAWarning) {
  LogCapture capture;
  Random::SetState(Random::State{});
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
  EXPECT_NE(Random::GetState(), Random::State{});
  uint32_t any = 0;
  for (int i = 0; i < 4; ++i) any |= Random::NextBits();
  EXPECT_NE(any, 0u);
}

TEST_F(RandomTest, UnitFloatMappingReachesBothEndsExactly) {
  EXPECT_EQ(Random::ToUnitFloat(0), 0.0f);
  EXPECT_EQ(Random::ToUnitFloat(0xFFFFFF), 1.0f);
  EXPECT_LT(Random::ToUnitFloat(0x7FFFFF), 0.5f);
  EXPECT_GT(Random::ToUnitFloat(0x800000), 0.5f);
  float previous = -1.0f;
  for (uint32_t bits = 0; bits <= 0xFFFFFF; bits += 0x1001) {
    const float f = Random::ToUnitFloat(bits);
    EXPECT_GT(f, previous) << bits;
    previous = f;
  }
}

TEST_F(RandomTest, ValueAndFloatRangeHitTheirEndsExactly) {
  const Random::State low = StateYielding(0x000000FFu);   // top 24 bits all clear
  const Random::State high = StateYielding(0xFFFFFF00u);  // top 24 bits all set
  Random::SetState(low);
  EXPECT_EQ(Random::Value(), 0.0f);
  Random::SetState(high);
  EXPECT_EQ(Random::Value(), 1.0f);

  // The last two pairs are ones where min + (max - min) * 1 rounds away from max.
  struct Case {
    float min, max;
  };
  for (Case c :
       {Case{2.0f, 5.0f}, Case{5.0f, 2.0f}, Case{-7.25f, -1.5f}, Case{-21.67f, 0.86f}, Case{91.74f, -14.58f}}) {
    Random::SetState(low);
    EXPECT_EQ(Random::Range(c.min, c.max), c.min);
    Random::SetState(high);
    EXPECT_EQ(Random::Range(c.min, c.max), c.max);
  }
}

TEST_F(RandomTest, FloatRangeStaysWithinItsEnds) {
  struct Case {
    float min, max;
  };
  for (Case c : {Case{0.0f, 1.0f}, Case{0.1f, 0.3f}, Case{-1.0f, 1.0f}, Case{5.0f, 2.0f}, Case{1e6f, 1e6f + 1.0f},
                 Case{3.0f, 3.0f}}) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    const float lo = std::min(c.min, c.max);
    const float hi = std::max(c.min, c.max);
    for (int i = 0; i < 20000; ++i) {
      const float v = Random::Range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
}

TEST_F(RandomTest, IntRangeExcludesItsUpperEndAndCoversTheRest) {
  struct Case {
    int min, max;
    std::set<int> expected;
  };
  const std::vector<Case> cases = {
      {0, 3, {0, 1, 2}}, {-3, 2, {-3, -2, -1, 0, 1}},           {5, 5, {5}},
      {7, 3, {7}},       {INT_MAX - 1, INT_MAX, {INT_MAX - 1}}, {INT_MIN, INT_MIN + 2, {INT_MIN, INT_MIN + 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Range(" << c.min << ", " << c.max << ")");
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) seen.insert(Random::Range(c.min, c.max));
    EXPECT_EQ(seen, c.expected);
  }
}

TEST_F(RandomTest, IntRangeOverTheWholeIntSpanStaysDefined) {
  std::set<int> seen;
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    const int v = Random::Range(INT_MIN, INT_MAX);
    EXPECT_NE(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
    seen.insert(v);
  }
  EXPECT_TRUE(negative && positive);
  EXPECT_GT(seen.size(), 990u);
}

TEST_F(RandomTest, IntRangeIsEvenlySpread) {
  constexpr int kDraws = 90000;
  std::map<int, int> counts;
  for (int i = 0; i < kDraws; ++i) ++counts[Random::Range(0, 3)];
  for (int v = 0; v < 3; ++v) EXPECT_NEAR(counts[v], kDraws / 3, kDraws / 3 * 0.03) << v;
}

TEST_F(RandomTest, IntRangeHasNoBiasOnAWideSpan) {
  // A span of 3 * 2^30 makes both classic biases large enough to see: `bits % span` puts half
  // the draws in the lowest third, and multiply-high without its rejection step puts half of
  // them on offsets divisible by 3.
  constexpr int kMax = static_cast<int>(int64_t{INT_MIN} + (int64_t{3} << 30));
  constexpr int kDraws = 60000;
  int lowThird = 0, divisibleBy3 = 0;
  for (int i = 0; i < kDraws; ++i) {
    const int64_t offset = static_cast<int64_t>(Random::Range(INT_MIN, kMax)) - INT_MIN;
    lowThird += offset < (int64_t{1} << 30) ? 1 : 0;
    divisibleBy3 += offset % 3 == 0 ? 1 : 0;
  }
  EXPECT_NEAR(static_cast<double>(lowThird) / kDraws, 1.0 / 3.0, 0.01);
  EXPECT_NEAR(static_cast<double>(divisibleBy3) / kDraws, 1.0 / 3.0, 0.01);
}

TEST_F(RandomTest, ValueIsEvenlySpread) {
  constexpr int kDraws = 100000;
  constexpr int kBuckets = 10;
  std::array<int, kBuckets> buckets{};
  double sum = 0.0;
  for (int i = 0; i < kDraws; ++i) {
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
    ++buckets[static_cast<size_t>(std::min(kBuckets - 1, static_cast<int>(v * kBuckets)))];
  }
  EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
  for (size_t b = 0; b < buckets.size(); ++b) EXPECT_NEAR(buckets[b], kDraws / kBuckets, 500) << "bucket " << b;
}

// Shape samplers: every sample's length stays in bounds, the mean sits at the centre, and the
// share inside a test region matches its share of the volume (or area), which catches a
// sampler that bunches points towards the centre or a pole.
struct ShapeCase {
  const char* name;
  std::function<Vector3()> sample;
  bool onSurface;
  std::function<bool(Vector3)> inRegion;
  double regionShare;
};

TEST_F(RandomTest, ShapeSamplesAreUniform) {
  const std::vector<ShapeCase> cases = {
      {"InsideUnitSphere", [] { return Random::InsideUnitSphere(); }, false,
       [](Vector3 p) { return p.Magnitude() < 0.5f; }, 0.125},
      {"OnUnitSphere", [] { return Random::OnUnitSphere(); }, true, [](Vector3 p) { return p.y > 0.5f; }, 0.25},
      {"InsideUnitCircle",
       [] {
         Vector2 p = Random::InsideUnitCircle();
         return Vector3(p.x, p.y, 0.0f);
       },
       false, [](Vector3 p) { return p.Magnitude() < 0.5f; }, 0.25},
  };
  constexpr int kDraws = 50000;
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Vector3 sum;
    int inRegion = 0;
    for (int i = 0; i < kDraws; ++i) {
      const Vector3 p = c.sample();
      if (c.onSurface) {
        ASSERT_NEAR(p.Magnitude(), 1.0f, 1e-5f);
      } else {
        ASSERT_LE(p.SqrMagnitude(), 1.0f);
      }
      sum += p;
      inRegion += c.inRegion(p) ? 1 : 0;
    }
    const Vector3 mean = sum / static_cast<float>(kDraws);
    EXPECT_NEAR(mean.x, 0.0f, 0.015f);
    EXPECT_NEAR(mean.y, 0.0f, 0.015f);
    EXPECT_NEAR(mean.z, 0.0f, 0.015f);
    EXPECT_NEAR(static_cast<double>(inRegion) / kDraws, c.regionShare, 0.01);
  }
}

TEST_F(RandomTest, RunSeedsOfNearbySessionSeedsAreUnrelated) {
  // Run k of session S must not be run k+1 of session S-1 (or any other shifted pairing), and
  // seeds one apart should differ in about half of their bits.
  std::set<uint32_t> seen;
  int bitsDiffering = 0, pairs = 0;
  for (uint32_t session = 0; session < 64; ++session) {
    for (int run = 1; run <= 64; ++run) {
      const uint32_t seed = Random::SeedForRun(session, run);
      EXPECT_TRUE(seen.insert(seed).second) << "session " << session << " run " << run;
      EXPECT_EQ(seed, Random::SeedForRun(session, run)) << "the same pair always gives the same seed";
      bitsDiffering += __builtin_popcount(seed ^ Random::SeedForRun(session + 1, run));
      bitsDiffering += __builtin_popcount(seed ^ Random::SeedForRun(session, run + 1));
      pairs += 2;
    }
  }
  const double mean = static_cast<double>(bitsDiffering) / pairs;
  EXPECT_NEAR(mean, 16.0, 1.0);
  EXPECT_NE(Random::SeedForRun(UINT32_MAX, 1), Random::SeedForRun(0, 1)) << "no wrap-around at the top";
}

}  // namespace
}  // namespace engine
