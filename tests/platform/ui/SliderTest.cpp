// The slider keeps its value in range and its fill showing that value.
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/base/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTestUtil.h"

namespace engine {
namespace {

using testing_support::TestWorld;

class SliderTest : public ::testing::Test {
 protected:
  // A bar 200 units wide with a fill stretched over it, driven by the slider.
  Slider& MakeBar(float initial = 0.0f) {
    Slider* slider = nullptr;
    uitest::SpawnCanvas(world, "canvas", 0, [&](SceneObject& canvas) {
      SceneObject& bar = uitest::AddUi(canvas, "bar", {.pivot = {0, 0}, .sizeDelta = {200, 20}});
      SceneObject& fill = uitest::AddUi(bar, "fill", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
      fillImage = &fill.AddComponent<Image>([](Image& i) { i.Fill = Image::FillMethod::Horizontal; });
      fillRect = fill.GetComponent<RectTransform>();
      // The slider is given its fill objects before its value, all inside the builder. A test can
      // pass an initial value here and check that the fill already shows it when MakeBar returns.
      slider = &bar.AddComponent<Slider>([&](Slider& s) {
        s.FillRect = fillRect;
        s.FillImage = fillImage;
        s.SetValue(initial);
      });
    });
    return *slider;
  }

  TestWorld world;
  // Set by MakeBar and null until then. Tests read the fill through these to see what the slider
  // wrote, not just what it reports.
  RectTransform* fillRect = nullptr;
  Image* fillImage = nullptr;
};

TEST_F(SliderTest, SetValueClampsToTheRange) {
  Slider& s = MakeBar();
  struct Case {
    float set, expected;
  };
  // Infinities are ordered values, so they clamp to the nearer end like any other number out of
  // range. NaN has no order and is tested separately.
  const Case cases[] = {{0.25f, 0.25f},
                        {1.5f, 1.0f},
                        {-0.3f, 0.0f},
                        {1.0f, 1.0f},
                        {std::numeric_limits<float>::infinity(), 1.0f},
                        {-std::numeric_limits<float>::infinity(), 0.0f}};
  for (const Case& c : cases) {
    s.SetValue(c.set);
    EXPECT_FLOAT_EQ(s.Value(), c.expected) << "set " << c.set;
  }
}

TEST_F(SliderTest, TheFillFollowsTheValueFromTheStart) {
  Slider& s = MakeBar(0.75f);
  EXPECT_FLOAT_EQ(fillRect->AnchorMax.x, 0.75f) << "a value set by the builder shows once created";
  EXPECT_FLOAT_EQ(fillImage->FillAmount(), 0.75f);

  s.SetValue(0.3f);
  EXPECT_FLOAT_EQ(fillRect->AnchorMax.x, 0.3f);
  EXPECT_FLOAT_EQ(fillImage->FillAmount(), 0.3f);
  // The fill's rectangle covers the left 30% of the 200-unit bar (bar at x = 270).
  EXPECT_TRUE(uitest::RectNear({270, 480, 60, 20}, fillRect->CanvasRect()));

  // The fill must use the clamped value; the raw 7.0 would stretch it to seven times the bar's
  // width.
  s.SetValue(7.0f);
  EXPECT_FLOAT_EQ(fillRect->AnchorMax.x, 1.0f);
  EXPECT_FLOAT_EQ(fillImage->FillAmount(), 1.0f);
}

TEST_F(SliderTest, ARangeOtherThanZeroToOneFillsByFraction) {
  Slider& s = MakeBar();
  s.SetRange(10.0f, 20.0f);
  EXPECT_FLOAT_EQ(s.Value(), 10.0f) << "the old value is pulled into the new range";
  s.SetValue(15.0f);
  // The fraction is (15 - 10) / (20 - 10) = 0.5, and the fill takes this and not the raw value.
  EXPECT_FLOAT_EQ(s.NormalizedValue(), 0.5f);
  EXPECT_FLOAT_EQ(fillImage->FillAmount(), 0.5f);
}

TEST_F(SliderTest, NaNAndBackwardRangesAreRefusedWithAWarning) {
  Slider& s = MakeBar(0.4f);
  std::vector<float> raised;
  // The handler is added after MakeBar, so the initial 0.4 is not recorded.
  s.OnValueChanged.Add([&](float v) { raised.push_back(v); });
  LogCapture log;
  // NaN compares false with everything, so range comparisons alone would not stop it. Both this
  // call and the backward range leave the slider as it was, log one warning each and raise no
  // event.
  s.SetValue(std::nanf(""));
  s.SetRange(1.0f, 0.0f);
  EXPECT_FLOAT_EQ(s.Value(), 0.4f);
  EXPECT_FLOAT_EQ(s.MaxValue(), 1.0f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
  EXPECT_TRUE(raised.empty());

  s.SetValue(0.9f);
  // Setting the value it already holds is not a change, so the list keeps a single entry.
  s.SetValue(0.9f);
  EXPECT_EQ(raised, std::vector<float>{0.9f}) << "raised once per change";
}

}  // namespace
}  // namespace engine
