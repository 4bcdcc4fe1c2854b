// Clicking buttons and finding the one under a finger.
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include "platform/render/Screen.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiTestUtil.h"

namespace engine {
namespace {

using testing_support::TestWorld;

Button& AddButton(SceneObject& parent, const std::string& name, const uitest::Layout& layout) {
  return uitest::AddUi(parent, name, layout).AddComponent<Button>();
}

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::Reset(); }
  TestWorld world;
};

TEST_F(ButtonTest, ClickCallsItsHandlersOnlyWhenEnabledActiveAndInteractable) {
  Button* button = nullptr;
  SceneObject* canvas =
      &uitest::SpawnCanvas(world, "canvas", 0, [&](SceneObject& c) { button = &AddButton(c, "b", {}); });
  int clicks = 0;
  button->OnClick.Add([&] { ++clicks; });
  // The handlers add different amounts, so a total of 11 proves that both ran exactly once. A
  // second accepted click brings it to 22.
  button->OnClick.Add([&] { clicks += 10; });

  EXPECT_TRUE(button->Click());
  EXPECT_EQ(clicks, 11);

  // Each condition is switched off while the other two hold, so a refused click can only come from
  // that one. The total still being 11 afterwards shows that none of the three refused clicks
  // reached a handler.
  button->SetEnabled(false);
  EXPECT_FALSE(button->Click());
  button->SetEnabled(true);
  button->Interactable = false;
  EXPECT_FALSE(button->Click());
  button->Interactable = true;
  canvas->SetActive(false);
  EXPECT_FALSE(button->Click()) << "an inactive parent makes the button inactive";
  EXPECT_EQ(clicks, 11);

  canvas->SetActive(true);
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(clicks, 22);
}

TEST_F(ButtonTest, HitTestPicksTheTopmostButtonUnderThePoint) {
  // Two canvases over the screen centre. In "low" the later sibling is on top; "high" sorts above
  // "low" although it was made first.
  Button *lowFirst = nullptr, *lowSecond = nullptr, *lowChild = nullptr, *high = nullptr;
  SceneObject* highCanvas = &uitest::SpawnCanvas(world, "high", 5, [&](SceneObject& c) {
    high = &AddButton(c, "high", {.sizeDelta = {40, 40}});  // 250..290 x 460..500
  });
  uitest::SpawnCanvas(world, "low", 0, [&](SceneObject& c) {
    // On the 540 x 960 canvas the first button covers 120..420 x 330..630 and the second 170..370
    // x 380..580. The child hangs from the first button's centre, so its offset of -150 puts it at
    // 120..140 x 330..350, clear of the second.
    lowFirst = &AddButton(c, "first", {.sizeDelta = {300, 300}});
    lowSecond = &AddButton(c, "second", {.sizeDelta = {200, 200}});
    // A child of the first button, so drawn before the second.
    lowChild = &uitest::AddUi(lowFirst->sceneObject(), "child",
                              {.pivot = {0, 0}, .anchoredPosition = {-150, -150}, .sizeDelta = {20, 20}})
                    .AddComponent<Button>();
  });
  const Vector2 centre{270, 480};
  // This point lies inside the first button too, but outside "high", so the later sibling has to
  // win over the earlier one.
  const Vector2 inSecondOnly{360, 560};
  const Vector2 inFirstOnly{405, 615};
  const Vector2 corner{125, 335};  // the first button's bottom-left, where the child sits

  EXPECT_EQ(UiHitTest::TopmostButton(centre), high);
  EXPECT_EQ(UiHitTest::TopmostButton(inSecondOnly), lowSecond);
  EXPECT_EQ(UiHitTest::TopmostButton(inFirstOnly), lowFirst);
  EXPECT_EQ(UiHitTest::TopmostButton(corner), lowChild);
  EXPECT_EQ(UiHitTest::TopmostButton(Vector2{5, 5}), nullptr);

  high->Interactable = false;
  EXPECT_EQ(UiHitTest::TopmostButton(centre), high) << "a button that cannot be clicked still covers";
  // Unlike clearing Interactable, disabling the component takes the button out of the hit test,
  // and the point falls through to the canvas below.
  high->SetEnabled(false);
  EXPECT_EQ(UiHitTest::TopmostButton(centre), lowSecond);
  high->SetEnabled(true);
  highCanvas->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(UiHitTest::TopmostButton(centre), lowSecond) << "a canvas that is not drawn is not hit";
  highCanvas->GetComponent<Canvas>()->SetEnabled(true);
  // With the second button and the whole upper canvas inactive, the first button is the only one
  // left under the centre.
  lowSecond->sceneObject().SetActive(false);
  highCanvas->SetActive(false);
  EXPECT_EQ(UiHitTest::TopmostButton(centre), lowFirst);
}

TEST_F(ButtonTest, HitTestUsesScreenPixelsOnAScaledCanvas) {
  Button* b = nullptr;
  uitest::SpawnCanvas(world, "canvas", 0, [&](SceneObject& c) {
    b = &AddButton(c, "b", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .sizeDelta = {100, 50}});
  });
  Screen::SetSize(1080, 1920);
  // The scale is 1080 / 540 = 2, so the 100 x 50 button covers 200 x 100 pixels. A y of 90 is a
  // hit only because the height is scaled as well.
  EXPECT_EQ(UiHitTest::TopmostButton(Vector2{190, 90}), b);
  EXPECT_EQ(UiHitTest::TopmostButton(Vector2{210, 90}), nullptr) << "100 units are 200 pixels here";
  // The screen size is global and this fixture has no TearDown, so the test puts the default back
  // itself.
  Screen::Reset();
}

}  // namespace
}  // namespace engine
