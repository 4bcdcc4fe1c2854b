// The health bar: set-up, eased changes on real time, the pop-up of each difference, and the
// ammo row.
#include "hud/HpBar.h"

#include <gtest/gtest.h>

#include "support/CheckReports.h"

#include <cmath>
#include <limits>

#include "hud/BulletDisplay.h"
#include "platform/math/MathTestUtil.h"
#include "platform/base/Time.h"
#include "platform/base/Log.h"
#include "platform/ui/UiTestUtil.h"

namespace game {
namespace {

using engine::Color;
using engine::Image;
using engine::SceneObject;
using engine::Slider;
using engine::TextLabel;
using engine::mathtest::ColorNear;
using testing_support::TestWorld;

// Puts a health bar on a small canvas with a slider, a fill image, a number and a pop-up label,
// and reads those parts after each call. Init draws the bar without a pop-up, while ChangeHpTo
// records the new target, pops up the difference and starts an ease that later frames carry on.
// The ease takes its first step inside the call, so 14 further frames make 15, a quarter of a
// second. The ammo row at the end is separate: there a count decides the colour of each image.
class HpBarTest : public ::testing::Test {
 protected:
  // A bar with a number and a red-to-green fill, and its pop-up label as a child.
  HpBar& MakeBar(float changeDur = 0.5f) {
    engine::uitest::SpawnCanvas(world, "canvas", 0, [&](SceneObject& canvasObject) {
      canvas = canvasObject.GetComponent<engine::Canvas>();
      barObject = &engine::uitest::AddUi(canvasObject, "bar", {.sizeDelta = {200, 20}});
      // Anchored to both corners of the bar with no extra size, so a full slider covers the whole
      // bar.
      SceneObject& fill =
          engine::uitest::AddUi(*barObject, "fill", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
      fillImage = &fill.AddComponent<Image>();
      slider =
          &barObject->AddComponent<Slider>([&](Slider& s) { s.FillRect = fill.GetComponent<engine::RectTransform>(); });
      number = &engine::uitest::AddUi(*barObject, "number", {}).AddComponent<TextLabel>();
      SceneObject& popUpObject = engine::uitest::AddUi(*barObject, "popup", {});
      popLabel = &engine::uitest::AddUi(popUpObject, "label", {}).AddComponent<TextLabel>();
      PopUpLabel& popUp = popUpObject.AddComponent<PopUpLabel>([&](PopUpLabel& p) { p.PopLabel = popLabel; });
      // Added last, because its set-up takes the pointers and the pop-up made above.
      bar = &barObject->AddComponent<HpBar>([&](HpBar& b) {
        b.Canvas = canvas;
        b.ChangeColor = true;
        b.FillImage = fillImage;
        b.FillColor = engine::Gradient(Color::Red, Color::Green);
        b.Slider = slider;
        b.NumberLabel = number;
        b.ChangeDur = changeDur;
        b.DamagePopUp = &popUp;
      });
    });
    world.Step();
    return *bar;
  }

  TestWorld world;
  engine::Canvas* canvas = nullptr;
  SceneObject* barObject = nullptr;
  Image* fillImage = nullptr;
  Slider* slider = nullptr;
  TextLabel* number = nullptr;
  TextLabel* popLabel = nullptr;
  HpBar* bar = nullptr;
};

TEST_F(HpBarTest, InitDrawsAtOnceWithoutAPopUp) {
  HpBar& b = MakeBar();
  b.Init(100.0f, 40.0f);
  EXPECT_FLOAT_EQ(slider->Value(), 0.4f);
  EXPECT_EQ(number->Text, "40");
  // 40 of 100 is 0.4 of the way from red to green: red is 1 - 0.4 = 0.6 and green is 0.4.
  EXPECT_TRUE(ColorNear(Color(0.6f, 0.4f, 0.0f, 1.0f), fillImage->Color));
  world.Step(10);
  EXPECT_EQ(popLabel->Text, "");
  EXPECT_EQ(popLabel->Color, Color::Clear);
}

TEST_F(HpBarTest, AChangeEasesOverChangeDurOfRealTimeAndPopsTheDifference) {
  HpBar& b = MakeBar();
  b.Init(10.0f, 10.0f);
  engine::Time::SetTimeScale(0.0f);
  b.ChangeHpTo(4.0f);
  EXPECT_EQ(popLabel->Text, "-6");
  world.Step(14);  // a quarter of a second
  // Half way from 1.0 to 0.4 is 0.7; the bounds leave room for the shape of the easing.
  EXPECT_GT(slider->Value(), 0.6f);
  EXPECT_LT(slider->Value(), 0.8f);
  EXPECT_EQ(b.CurHp(), 4.0f) << "the target is recorded at once";
  // 35 steps in all, past the 30 of the bar's half second, while the pop-up is in its hold phase
  // and shows its full colour.
  world.Step(20);
  EXPECT_FLOAT_EQ(slider->Value(), 0.4f);
  EXPECT_EQ(number->Text, "4");
  EXPECT_TRUE(ColorNear(Color(0.6f, 0.4f, 0.0f, 1.0f), fillImage->Color));
  EXPECT_TRUE(ColorNear(Color::Red, popLabel->Color)) << "a loss pops up in red";
}

TEST_F(HpBarTest, TheDifferenceIsTakenBeforeClampingWhileTheBarStopsAtZero) {
  HpBar& b = MakeBar();
  b.Init(10.0f, 10.0f);
  b.ChangeHpTo(-5.0f);
  // -5 - 10 = -15, although the bar itself can lose no more than 10.
  EXPECT_EQ(popLabel->Text, "-15");
  world.Step(40);
  EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
  EXPECT_EQ(number->Text, "0");
  EXPECT_EQ(b.CurHp(), 0.0f);
  // The next difference is measured from the clamped value.
  b.ChangeHpTo(3.0f);
  // 3 - 0 = 3; measured from -5 it would read +8.
  EXPECT_EQ(popLabel->Text, "+3");
  world.Step(40);
  EXPECT_TRUE(ColorNear(Color::Green, popLabel->Color)) << "a gain pops up in green";
}

TEST_F(HpBarTest, AnInactiveBarIgnoresAChangeAndTheNextIsMeasuredFromTheOldValue) {
  HpBar& b = MakeBar();
  b.Init(10.0f, 10.0f);
  barObject->SetActive(false);
  b.ChangeHpTo(4.0f);
  world.Step(40);
  EXPECT_EQ(b.CurHp(), 10.0f);
  EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
  EXPECT_EQ(popLabel->Text, "") << "its pop-up is inactive with it";

  barObject->SetActive(true);
  b.ChangeHpTo(7.0f);
  // 7 - 10 = -3; had the ignored 4 been recorded, this would read +3.
  EXPECT_EQ(popLabel->Text, "-3");
  world.Step(40);
  EXPECT_FLOAT_EQ(slider->Value(), 0.7f);
}

TEST_F(HpBarTest, AnInterruptingChangeStartsFromThePreviousTarget) {
  HpBar& b = MakeBar();
  b.Init(10.0f, 10.0f);
  b.ChangeHpTo(0.0f);
  world.Step(5);
  ASSERT_GT(slider->Value(), 0.5f) << "still on its way down";
  b.ChangeHpTo(10.0f);
  // The recorded value is already 0 while the slider still shows more than half, so the difference
  // is 10 - 0.
  EXPECT_EQ(popLabel->Text, "+10");
  EXPECT_LT(slider->Value(), 0.1f) << "jumps to the previous target before moving on";
  world.Step(40);
  EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
}

TEST_F(HpBarTest, TheSameValuePopsNothingAndAZeroDurationDrawsAtOnce) {
  HpBar& b = MakeBar(0.0f);
  b.Init(10.0f, 6.0f);
  b.ChangeHpTo(6.0f);
  // The difference of 0 must not pop up later either, so the label is read after a wait.
  world.Step(40);
  EXPECT_EQ(popLabel->Text, "");
  EXPECT_FLOAT_EQ(slider->Value(), 0.6f);
  b.ChangeHpTo(3.0f);
  EXPECT_FLOAT_EQ(slider->Value(), 0.3f) << "drawn inside the call";
  EXPECT_EQ(number->Text, "3");
}

TEST_F(HpBarTest, TheNumberIsTruncatedTowardZero) {
  HpBar& b = MakeBar();
  b.Init(100.0f, 100.0f);
  struct Case {
    float hp;
    const char* text;
  };
  // SetHpVisual shows negative values as they are, without clamping. Rounding down would turn -3.7
  // into -4, and -0.5 has to lose its sign as well as its fraction.
  const Case cases[] = {{7.9f, "7"}, {-0.5f, "0"}, {-3.7f, "-3"}, {0.99f, "0"}, {100.0f, "100"}};
  for (const Case& c : cases) {
    b.SetHpVisual(c.hp);
    EXPECT_EQ(number->Text, c.text) << c.hp;
  }
}

TEST_F(HpBarTest, SetStateSwitchesTheCanvas) {
  HpBar& b = MakeBar();
  b.SetState(false);
  EXPECT_FALSE(canvas->IsEnabled());
  b.SetState(true);
  EXPECT_TRUE(canvas->IsEnabled());
}

TEST_F(HpBarTest, BadValuesAreRefusedWithAWarningAndLoseNothing) {
  HpBar& b = MakeBar();
  b.Init(10.0f, 8.0f);
  // Captured after the valid Init, so the count below covers just the three refused calls: a
  // maximum of 0, a starting health of NaN and a change to NaN.
  engine::LogCapture log;
  b.Init(0.0f, 5.0f);
  b.Init(10.0f, std::nanf(""));
  b.ChangeHpTo(std::nanf(""));
  world.Step(40);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);
  EXPECT_EQ(b.CurHp(), 8.0f);
  EXPECT_EQ(b.MaxHp(), 10.0f);
  EXPECT_FLOAT_EQ(slider->Value(), 0.8f);
}

TEST_F(HpBarTest, MissingReferencesAreCheckedAtLoadAndTheBarStillCounts) {
  engine::LogCapture log;
  HpBar* lonely = nullptr;
  world.Spawn("bar", [&](SceneObject& o) { lonely = &o.AddComponent<HpBar>([](HpBar& b) { b.ChangeColor = true; }); });
  // NumberLabel is unset too but draws no report, so a bar may go without a number. ChangeColor is
  // on, and the fill image it needs is among the reports.
  EXPECT_EQ(testing_support::CheckReports(lonely->sceneObject()),
            (std::vector<std::string>{"HpBar.Canvas is not set", "HpBar.Slider is not set",
                                      "HpBar.DamagePopUp is not set", "HpBar.FillImage is not set"}));
  lonely->Init(5.0f, 5.0f);
  lonely->ChangeHpTo(2.0f);
  lonely->SetState(false);
  world.Step(40);
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(lonely->CurHp(), 2.0f);
}

TEST(BulletDisplayTest, ColoursTheFirstNumImagesActive) {
  TestWorld world;
  BulletDisplay* display = nullptr;
  std::vector<Image*> images;
  world.Spawn("ammo", [&](SceneObject& o) {
    display = &o.AddComponent<BulletDisplay>([&](BulletDisplay& d) {
      for (int i = 0; i < 5; ++i) {
        images.push_back(&o.scene().CreateObject("bullet", &o.transform()).AddComponent<Image>());
        d.BulletImgs.push_back(images.back());
      }
      d.ActiveColor = Color::Yellow;
      d.InactiveColor = Color::Gray;
    });
  });
  struct Case {
    int num;
    int active;
  };
  // Counts outside 0 to 5 are held to the ends: 9 colours all five as active and -1 none. The
  // counts go up and down, so images have to change both ways.
  for (const Case c : {Case{0, 0}, Case{2, 2}, Case{5, 5}, Case{9, 5}, Case{-1, 0}, Case{4, 4}}) {
    display->SetBulletsNum(c.num);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(images[static_cast<size_t>(i)]->Color, i < c.active ? Color::Yellow : Color::Gray)
          << "num " << c.num << " image " << i;
    }
  }

  engine::LogCapture log;
  // One from inside the row goes, so that there are images on both sides of the gap.
  world.scene().Destroy(images[1]->sceneObject());
  EXPECT_EQ(testing_support::CheckReports(display->sceneObject()),
            std::vector<std::string>{"BulletDisplay.BulletImgs[1] points at a destroyed object"});
  // Going from 3 to 1 turns image 2 yellow and then gray, which shows that images after the lost
  // one are still coloured.
  display->SetBulletsNum(3);
  display->SetBulletsNum(1);
  EXPECT_TRUE(log.Entries().empty()) << "a lost image is skipped quietly";
  EXPECT_EQ(images[0]->Color, Color::Yellow);
  EXPECT_EQ(images[2]->Color, Color::Gray);
}

}  // namespace
}  // namespace game
