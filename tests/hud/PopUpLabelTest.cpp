// The pop-up label: which numbers show, in which colours, and its three phases on real time.
#include "hud/PopUpLabel.h"

#include <gtest/gtest.h>

#include "support/CheckReports.h"

#include "platform/math/MathTestUtil.h"
#include "platform/base/Time.h"
#include "platform/base/Log.h"
#include "platform/ui/UiTestUtil.h"

namespace game {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::TextLabel;
using engine::mathtest::ColorNear;
using testing_support::TestWorld;

// Pops up numbers and texts on a label and reads its text, colour and height as frames pass. A
// pop-up rises and fades in, holds, then fades out, each phase taking 30 frames, so frame 45 falls
// in the middle of the hold, where the full colour can be compared. MakePopUp sets the label
// pointer that the tests and Height read, so it has to come first.
class PopUpLabelTest : public ::testing::Test {
 protected:
  // Each call spawns another canvas and points label at the new text; earlier pop-ups stay in the
  // world but are no longer read.
  PopUpLabel& MakePopUp() {
    PopUpLabel* popUp = nullptr;
    engine::uitest::SpawnCanvas(world, "canvas", 0, [&](SceneObject& canvas) {
      SceneObject& holder = engine::uitest::AddUi(canvas, "popup", {});
      SceneObject& text = engine::uitest::AddUi(holder, "label", {});
      // A visible colour to begin with, so finding the label clear later shows that the pop-up hid
      // it.
      label = &text.AddComponent<TextLabel>([](TextLabel& l) { l.Color = Color::Blue; });
      popUp = &holder.AddComponent<PopUpLabel>([&](PopUpLabel& p) {
        p.PopLabel = label;
        p.PopLabelHeight = 40.0f;
      });
    });
    world.Step();
    return *popUp;
  }
  float Height() const { return label->GetComponent<engine::RectTransform>()->AnchoredPosition.y; }

  TestWorld world;
  TextLabel* label = nullptr;
};

TEST_F(PopUpLabelTest, CreatedHiddenAtItsBasePosition) {
  MakePopUp();
  EXPECT_EQ(label->Color, Color::Clear);
  EXPECT_EQ(Height(), 0.0f);
}

TEST_F(PopUpLabelTest, NumbersAreRoundedHalvesToEvenAndZeroShowsNothing) {
  struct Case {
    float number;
    const char* text;  // "" = nothing shows
    Color color;       // at full strength
  };
  // Ties go to the even number: 2.5 and 1.5 both give 2, while 0.5 and -0.5 give 0 and so show
  // nothing.
  const Case cases[] = {
      {0.4f, "", Color::Clear},   {-0.5f, "", Color::Clear}, {0.5f, "", Color::Clear},  {2.5f, "+2", Color::Green},
      {1.5f, "+2", Color::Green}, {-2.5f, "-2", Color::Red}, {-3.7f, "-4", Color::Red}, {12.0f, "+12", Color::Green},
  };
  for (const Case& c : cases) {
    // A new label for each case, so that no text or colour is left over from the case before.
    PopUpLabel& popUp = MakePopUp();
    popUp.PopUp(c.number, false);
    world.Step(45);  // into the hold phase
    EXPECT_EQ(label->Text, c.text) << c.number;
    EXPECT_TRUE(ColorNear(c.color, label->Color)) << c.number;
  }
}

TEST_F(PopUpLabelTest, RisesHoldsAndFadesOnRealTimeWhilePaused) {
  PopUpLabel& popUp = MakePopUp();
  engine::Time::SetTimeScale(0.0f);
  popUp.PopUp(5.0f, false);
  EXPECT_EQ(label->Text, "+5");
  // Each phase is 0.5 s, 30 frames.
  world.Step(14);
  EXPECT_GT(label->Color.a, 0.3f);
  EXPECT_LT(label->Color.a, 0.7f);
  EXPECT_EQ(label->Color.g, 1.0f) << "green throughout, fading in by alpha";
  EXPECT_NEAR(Height(), 40.0f * label->Color.a, 1e-3f) << "rise and fade share the curve";
  // This reaches frame 44, inside the hold from 30 to 60. The next two waits reach 75, midway
  // through the fade out, and 95, past the end at 90.
  world.Step(30);
  EXPECT_TRUE(ColorNear(Color::Green, label->Color)) << "holding";
  EXPECT_FLOAT_EQ(Height(), 40.0f);
  world.Step(31);
  EXPECT_GT(label->Color.a, 0.2f);
  EXPECT_LT(label->Color.a, 0.8f);
  EXPECT_FLOAT_EQ(Height(), 40.0f) << "fading out where it rose to";
  world.Step(20);
  // The green channel stays at 1, since a signed number fades by alpha alone.
  EXPECT_TRUE(ColorNear(Color(0, 1, 0, 0), label->Color));
  EXPECT_FLOAT_EQ(Height(), 40.0f) << "left where it ended";

  // The next pop-up starts again from the base position.
  popUp.PopUp(-1.0f, false);
  // Read without a step in between: the call itself brings the label down from 40.
  EXPECT_LT(Height(), 5.0f);
  EXPECT_EQ(label->Color.r, 1.0f);
}

TEST_F(PopUpLabelTest, WhiteFormFadesFromTransparentBlackToWhiteAndBack) {
  PopUpLabel& popUp = MakePopUp();
  popUp.PopUp(-3.0f, true);
  EXPECT_EQ(label->Text, "-3");
  world.Step(45);
  EXPECT_TRUE(ColorNear(Color::White, label->Color));
  // 105 frames in all, past the end at 90. Unlike the signed colours, the white form finishes with
  // all four channels at zero.
  world.Step(60);
  EXPECT_TRUE(ColorNear(Color::Clear, label->Color));
}

TEST_F(PopUpLabelTest, ANewPopUpReplacesTheOneRunning) {
  PopUpLabel& popUp = MakePopUp();
  popUp.PopUp(5.0f, false);
  world.Step(45);
  popUp.PopUp(-2.0f, false);
  EXPECT_EQ(label->Text, "-2");
  EXPECT_LT(Height(), 5.0f);
  // The first pop-up would now be at frame 90, at the end of its fade out, so if it still painted,
  // the label would not be at full red.
  world.Step(45);
  EXPECT_TRUE(ColorNear(Color::Red, label->Color)) << "the old pop-up no longer paints";
}

TEST_F(PopUpLabelTest, ADisabledPopUpIgnoresNumbersButTakesText) {
  PopUpLabel& popUp = MakePopUp();
  popUp.SetEnabled(false);
  popUp.PopUp(9.0f, false);
  world.Step(45);
  EXPECT_EQ(label->Text, "");
  EXPECT_EQ(label->Color, Color::Clear);

  // The text form does not ask; its routine still runs on the active object.
  popUp.PopUp("Wave 2", Color::Yellow);
  EXPECT_EQ(label->Text, "Wave 2");
  world.Step(45);
  EXPECT_TRUE(ColorNear(Color::Yellow, label->Color));
}

TEST_F(PopUpLabelTest, AMissingLabelIsCheckedAtLoadAndNothingBreaks) {
  engine::LogCapture log;
  PopUpLabel* popUp = nullptr;
  world.Spawn("popup", [&](SceneObject& o) { popUp = &o.AddComponent<PopUpLabel>(); });
  EXPECT_EQ(testing_support::CheckReports(popUp->sceneObject()),
            std::vector<std::string>{"PopUpLabel.PopLabel is not set"});
  popUp->PopUp(4.0f, false);
  popUp->PopUp("x", Color::Red);
  // Longer than the three phases together, so each of them is run through without a label.
  world.Step(100);
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace game
