// Panel slides and fades: on real time, independent of each other, and from the colours found on
// the first frame.
#include "hud/PanelAnimator.h"

#include <gtest/gtest.h>

#include "support/CheckReports.h"

#include "platform/math/MathTestUtil.h"
#include "platform/base/Time.h"
#include "platform/base/Log.h"
#include "platform/ui/UiTestUtil.h"

namespace game {
namespace {

using engine::Color;
using engine::Image;
using engine::SceneObject;
using engine::TextLabel;
using engine::Vector2;
using engine::mathtest::ColorNear;
using testing_support::TestWorld;

// Moves a panel between two places and fades its images and text, reading positions, colours and
// the canvas switch after a set number of frames. Moves and fades run for half a second, 30
// frames, unless a test asks for zero. The first step of each is taken inside the call, so
// stepping 14 frames reaches the half-way point. MakePanel has to run first in each test: it
// builds the panel, fills the fixture's pointers and lets the first frame pass.
const Color kImageA{0.2f, 0.4f, 0.6f, 1.0f};
// Half transparent from the start, so a fade in has to come back to an alpha of 0.5 and not to 1.
const Color kImageB{1.0f, 1.0f, 1.0f, 0.5f};
const Color kText{1.0f, 0.8f, 0.0f, 1.0f};

// One image sits directly under the panel and the other image and the text inside a group, so the
// fades have to reach nested parts too.
class PanelAnimatorTest : public ::testing::Test {
 protected:
  // A panel with two images and one text, and an inactive image that is not part of the fades.
  PanelAnimator& MakePanel(float duration = 0.5f, bool moveOnStart = true) {
    PanelAnimator* animator = nullptr;
    engine::uitest::SpawnCanvas(world, "canvas", 0, [&](SceneObject& canvasObject) {
      canvas = canvasObject.GetComponent<engine::Canvas>();
      panel = &engine::uitest::AddUi(canvasObject, "panel", {});
      imageA = &engine::uitest::AddUi(*panel, "a", {}).AddComponent<Image>([](Image& i) { i.Color = kImageA; });
      SceneObject& group = engine::uitest::AddUi(*panel, "group", {});
      imageB = &engine::uitest::AddUi(group, "b", {}).AddComponent<Image>([](Image& i) { i.Color = kImageB; });
      text = &engine::uitest::AddUi(group, "text", {}).AddComponent<TextLabel>([](TextLabel& t) { t.Color = kText; });
      SceneObject& hidden = engine::uitest::AddUi(*panel, "hidden", {});
      hiddenImage = &hidden.AddComponent<Image>([](Image& i) { i.Color = Color::Blue; });
      // Switched off before the first frame, which is when the animator collects what it fades.
      hidden.SetActive(false);
      animator = &panel->AddComponent<PanelAnimator>([&](PanelAnimator& p) {
        p.ParentCanvas = canvas;
        p.MoveOnStart = moveOnStart;
        p.PanelTrans = panel->GetComponent<engine::RectTransform>();
        p.Duration = duration;
        p.OutPos = {0, -600};
        p.InPos = {0, 100};
      });
    });
    // On this frame the panel moves out, if MoveOnStart is set, and its colours are collected; the
    // fades return to those.
    world.Step();
    return *animator;
  }
  Vector2 Position() const { return panel->GetComponent<engine::RectTransform>()->AnchoredPosition; }

  TestWorld world;
  engine::Canvas* canvas = nullptr;
  SceneObject* panel = nullptr;
  Image* imageA = nullptr;
  Image* imageB = nullptr;
  Image* hiddenImage = nullptr;
  TextLabel* text = nullptr;
};

TEST_F(PanelAnimatorTest, StartsOutAndMovesInOnRealTimeWhilePaused) {
  PanelAnimator& p = MakePanel();
  EXPECT_EQ(Position(), Vector2(0, -600)) << "moved out on its first frame";
  engine::Time::SetTimeScale(0.0f);
  p.MoveIn();
  // 15 of 30 steps: -600 + 700 * 0.5 = -250.
  world.Step(14);
  EXPECT_NEAR(Position().y, -250.0f, 1.0f) << "half way after a quarter of a second";
  world.Step(20);
  EXPECT_EQ(Position(), Vector2(0, 100));
  p.MoveOut();
  world.Step(40);
  EXPECT_EQ(Position(), Vector2(0, -600));
}

TEST_F(PanelAnimatorTest, FadesRunOnRealTimeAndSwitchTheCanvas) {
  PanelAnimator& p = MakePanel();
  engine::Time::SetTimeScale(0.0f);
  p.FadeOut();
  world.Step(14);
  EXPECT_TRUE(canvas->IsEnabled()) << "switched off only after the fade";
  // Fading scales all four channels toward transparent black, so half way (1, 0.8, 0, 1) has
  // become (0.5, 0.4, 0, 0.5).
  EXPECT_TRUE(ColorNear(kText * 0.5f, text->Color, 1e-3f)) << "the text fades from its own colour";
  EXPECT_TRUE(ColorNear(kImageB * 0.5f, imageB->Color, 1e-3f));
  world.Step(20);
  EXPECT_FALSE(canvas->IsEnabled());
  // The casts give the list a single element type, the base class, as images and labels differ.
  for (const engine::Graphic* g : {static_cast<engine::Graphic*>(imageA), static_cast<engine::Graphic*>(imageB),
                                   static_cast<engine::Graphic*>(text)}) {
    EXPECT_EQ(g->Color, Color::Clear);
  }
  EXPECT_EQ(hiddenImage->Color, Color::Blue) << "inactive on the first frame, so not collected";

  p.FadeIn();
  EXPECT_TRUE(canvas->IsEnabled()) << "switched on in the first step";
  world.Step(34);
  // The parts were fully clear before this fade, so their colours can come only from those
  // collected on the first frame.
  EXPECT_TRUE(ColorNear(kImageA, imageA->Color));
  EXPECT_TRUE(ColorNear(kImageB, imageB->Color));
  EXPECT_TRUE(ColorNear(kText, text->Color));
}

TEST_F(PanelAnimatorTest, AFadeInRightAfterAFadeOutKeepsTheCanvasAndStartsFromTransparent) {
  PanelAnimator& p = MakePanel();
  world.Step();
  p.FadeOut();
  // 11 of 30 steps are done by now, so about 0.63 of each colour is left when the fade in takes
  // over.
  world.Step(10);
  p.FadeIn();
  // Its first step is computed from transparent black, not from the colours reached so far.
  EXPECT_TRUE(ColorNear(kText * (1.0f / 30.0f), text->Color, 1e-3f));
  // The fade out had 19 steps to go, so if it were still running it would have switched the canvas
  // off within this wait.
  world.Step(40);
  EXPECT_TRUE(canvas->IsEnabled()) << "the stopped fade out never switched it off";
  EXPECT_TRUE(ColorNear(kText, text->Color));
  EXPECT_TRUE(ColorNear(kImageA, imageA->Color));
}

TEST_F(PanelAnimatorTest, WithZeroDurationFadesOnlySwitchAndMovesDoNotMove) {
  // Without the move on start the panel stays at (0, 0), which is neither OutPos nor InPos, so a
  // move either way would show.
  PanelAnimator& p = MakePanel(0.0f, false);
  p.FadeOut();
  EXPECT_FALSE(canvas->IsEnabled());
  EXPECT_EQ(text->Color, kText);
  p.FadeIn();
  EXPECT_TRUE(canvas->IsEnabled());
  p.MoveIn();
  world.Step(5);
  EXPECT_EQ(Position(), Vector2(0, 0));
  EXPECT_EQ(imageA->Color, kImageA);
}

TEST_F(PanelAnimatorTest, MoveInOnAnInactivePanelDoesNothingEvenLater) {
  PanelAnimator& p = MakePanel();
  panel->SetActive(false);
  p.MoveIn();
  panel->SetActive(true);
  // Longer than a whole move, so a call kept back until the panel was active again would show.
  world.Step(40);
  EXPECT_EQ(Position(), Vector2(0, -600));
}

TEST_F(PanelAnimatorTest, MovesAndFadesAreIndependent) {
  PanelAnimator& p = MakePanel();
  p.MoveIn();
  p.FadeOut();
  world.Step(10);
  p.MoveOut();  // stops only the move
  // Enough for the new move to finish and for the fade, 11 steps in, to reach its end.
  world.Step(40);
  EXPECT_EQ(Position(), Vector2(0, -600));
  EXPECT_FALSE(canvas->IsEnabled()) << "the fade went on to its end";
  EXPECT_EQ(imageA->Color, Color::Clear);
}

TEST_F(PanelAnimatorTest, SetStateSwitchesAtOnceAndMissingPartsAreCheckedAtLoad) {
  PanelAnimator& p = MakePanel();
  p.SetState(false);
  EXPECT_FALSE(canvas->IsEnabled());
  p.SetState(true);
  EXPECT_TRUE(canvas->IsEnabled());

  engine::LogCapture log;
  PanelAnimator* bare = nullptr;
  world.Spawn("bare", [&](SceneObject& o) { bare = &o.AddComponent<PanelAnimator>(); });
  EXPECT_EQ(testing_support::CheckReports(bare->sceneObject()),
            (std::vector<std::string>{"PanelAnimator.ParentCanvas is not set", "PanelAnimator.PanelTrans is not set"}));
  world.Step();
  // With neither reference set, a move, a fade and a switch all have to pass without a log entry.
  bare->MoveIn();
  bare->FadeOut();
  bare->SetState(true);
  world.Step(40);
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace game
