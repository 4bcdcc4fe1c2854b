// Rectangle layout: point and stretched anchors, pivots, nesting, and canvas scaling to the screen.
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "platform/render/Screen.h"
#include "platform/base/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTestUtil.h"

namespace engine {
namespace {

using testing_support::TestWorld;
using uitest::Layout;
using uitest::RectNear;

class RectTransformTest : public ::testing::Test {
 protected:
  // The screen size is global and several tests here change it, so it is reset on both sides of
  // each test.
  void SetUp() override { Screen::Reset(); }
  void TearDown() override { Screen::Reset(); }
  TestWorld world;
};

TEST_F(RectTransformTest, AnchorsAndPivotPlaceTheRectangleInItsParent) {
  struct Case {
    const char* what;
    Layout layout;
    Rect expected;  // inside a 540 x 960 canvas, in canvas units
  };
  // The size is the span between the anchors plus sizeDelta. The pivot point of the rectangle then
  // sits at the same fraction of the anchor span, moved by anchoredPosition. In the last case the
  // anchors span x from 135 to 405, so the width is 270 + 0 and the left edge is 135 + 5 = 140. In
  // the top-left case the pivot lands at (20, 930), and with pivot y at 1 the 50-unit height hangs
  // down to 880.
  const Case cases[] = {
      {"point anchor at the centre, centred pivot", {}, {220, 430, 100, 100}},
      {"pivot at the bottom-left corner", {.pivot = {0, 0}}, {270, 480, 100, 100}},
      {"pivot at the top-right corner", {.pivot = {1, 1}}, {170, 380, 100, 100}},
      {"top-left anchor, offset inwards",
       {.anchorMin = {0, 1},
        .anchorMax = {0, 1},
        .pivot = {0, 1},
        .anchoredPosition = {20, -30},
        .sizeDelta = {200, 50}},
       {20, 880, 200, 50}},
      {"stretched over the parent", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}}, {0, 0, 540, 960}},
      {"stretched with a negative size delta is inset",
       {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-40, -60}},
       {20, 30, 500, 900}},
      {"stretched across, pinned to the bottom",
       {.anchorMin = {0, 0},
        .anchorMax = {1, 0},
        .pivot = {0.5f, 0},
        .anchoredPosition = {0, 10},
        .sizeDelta = {-20, 80}},
       {10, 10, 520, 80}},
      {"stretched along x with the pivot off centre moves by the offset only",
       {.anchorMin = {0.25f, 0.5f},
        .anchorMax = {0.75f, 0.5f},
        .pivot = {0, 0},
        .anchoredPosition = {5, 0},
        .sizeDelta = {0, 40}},
       {140, 480, 270, 40}},
  };
  for (const Case& c : cases) {
    RectTransform* rt = nullptr;
    // Every case gets a canvas of its own, so its item is laid out against the full 540 x 960 and
    // not against an earlier case's item.
    uitest::SpawnCanvas(world, "canvas", 0, [&](SceneObject& canvas) {
      rt = uitest::AddUi(canvas, "item", c.layout).GetComponent<RectTransform>();
    });
    EXPECT_TRUE(RectNear(c.expected, rt->CanvasRect())) << c.what;
  }
}

TEST_F(RectTransformTest, NestedRectanglesLayOutInTheirParentAndSkipPlainObjects) {
  RectTransform* leaf = nullptr;
  RectTransform* throughPlain = nullptr;
  uitest::SpawnCanvas(world, "canvas", 0, [&](SceneObject& canvas) {
    // A 200 x 100 panel with its bottom-left corner at (40, 60).
    SceneObject& panel = uitest::AddUi(canvas, "panel",
                                       {.anchorMin = {0, 0},
                                        .anchorMax = {0, 0},
                                        .pivot = {0, 0},
                                        .anchoredPosition = {40, 60},
                                        .sizeDelta = {200, 100}});
    // Right half of the panel, then a 10 x 10 square at its top-right corner.
    SceneObject& half =
        uitest::AddUi(panel, "half", {.anchorMin = {0.5f, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    // The half panel spans 140..240 x 60..160. With anchors and pivot all at (1, 1), the square's
    // top-right corner meets (240, 160), which puts its origin at (230, 150).
    leaf = uitest::AddUi(half, "corner",
                         {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .sizeDelta = {10, 10}})
               .GetComponent<RectTransform>();
    // An object without a RectTransform in between passes its parent's rectangle on.
    SceneObject& plain = canvas.scene().CreateObject("group", &panel.transform());
    // The group has no rectangle to stretch over, so the fill must end up with exactly the panel's
    // rectangle.
    throughPlain = uitest::AddUi(plain, "fill", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}})
                       .GetComponent<RectTransform>();
  });
  EXPECT_TRUE(RectNear({230, 150, 10, 10}, leaf->CanvasRect()));
  EXPECT_TRUE(RectNear({40, 60, 200, 100}, throughPlain->CanvasRect()));
}

TEST_F(RectTransformTest, CanvasMatchesWidthSoScreenPixelsScaleWithIt) {
  RectTransform* item = nullptr;
  RectTransform* topStrip = nullptr;
  Canvas* canvas = nullptr;
  uitest::SpawnCanvas(world, "canvas", 0, [&](SceneObject& c) {
    canvas = c.GetComponent<Canvas>();
    item = uitest::AddUi(c, "item", {.pivot = {0, 0}}).GetComponent<RectTransform>();
    topStrip =
        uitest::AddUi(c, "top", {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .sizeDelta = {0, 100}})
            .GetComponent<RectTransform>();
  });

  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
  // At the default size one unit is one pixel, so screen and canvas rectangles agree; the later
  // sizes make them differ.
  EXPECT_TRUE(RectNear({270, 480, 100, 100}, item->ScreenRect()));

  // Twice as wide and taller than 9:16: two pixels per unit, and more canvas height.
  Screen::SetSize(1080, 2400);
  // The width gives 1080 / 540 = 2 pixels per unit, and the height becomes 2400 / 2 = 1200 units.
  // The canvas centre therefore rises from y 480 to 600, taking the centre-anchored item with it,
  // and its screen rectangle is twice its canvas rectangle.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
  EXPECT_FLOAT_EQ(canvas->Size().y, 1200.0f);
  EXPECT_TRUE(RectNear({270, 600, 100, 100}, item->CanvasRect()));
  EXPECT_TRUE(RectNear({540, 1200, 200, 200}, item->ScreenRect()));
  // A strip anchored to the top stays at the top of the taller screen.
  EXPECT_TRUE(RectNear({0, 2200, 1080, 200}, topStrip->ScreenRect()));

  // Wider than 9:16: the height sets the scale, so the whole layout height still shows.
  Screen::SetSize(1280, 720);
  // Width alone would give about 2.37 and leave only some 304 units of height; 720 / 960 = 0.75 is
  // the smaller scale and is the one used. The strip is then 100 * 0.75 = 75 pixels tall and
  // starts at 720 - 75 = 645.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.75f);
  EXPECT_FLOAT_EQ(canvas->Size().y, 960.0f);
  EXPECT_TRUE(RectNear({0, 645, 1280, 75}, topStrip->ScreenRect())) << "the top strip is on screen";
  // A small wide window: all 960 units of height in 300 pixels.
  Screen::SetSize(540, 300);
  // Here the scale is 300 / 960 = 0.3125, which is not a whole pixel per unit, so the strip's
  // upper edge is compared with a small tolerance.
  EXPECT_FLOAT_EQ(canvas->Size().y, 960.0f);
  EXPECT_LE(topStrip->ScreenRect().yMax(), 300.0f + 1e-3f);
}

TEST_F(RectTransformTest, ScreenRefusesSizesThatAreNotPositive) {
  LogCapture log;
  Screen::SetSize(0, 960);
  // One bad dimension refuses the whole call: the valid 720 is not taken either, so the width
  // stays 540. Each refused call logs its own warning.
  Screen::SetSize(720, -1);
  EXPECT_EQ(Screen::Width(), 540);
  EXPECT_EQ(Screen::Height(), 960);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(RectTransformTest, ABadReferenceWidthDrawsUnscaledWithOneWarning) {
  Canvas* canvas = nullptr;
  world.Spawn("canvas", [&](SceneObject& o) {
    canvas = &o.AddComponent<Canvas>([](Canvas& c) { c.ReferenceResolution = {0, 960}; });
  });
  // Capture starts once the canvas exists, so the single warning comes from the reads below. The
  // factor is read twice to show that a repeated read does not warn again, since layout may ask
  // for it often.
  LogCapture log;
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(RectTransformTest, AGraphicIsDrawnOnlyWhileItAndEveryCanvasAboveItAre) {
  Image* image = nullptr;
  Canvas* outer = nullptr;
  Canvas* inner = nullptr;
  SceneObject* panel = nullptr;
  uitest::SpawnCanvas(world, "outer", 0, [&](SceneObject& o) {
    outer = o.GetComponent<Canvas>();
    panel = &uitest::AddUi(o, "panel", {});
    // The chain is outer canvas, panel, nested canvas, image. The inner canvas sits on a UI object
    // and is added through the extra builder callback.
    SceneObject& nested =
        uitest::AddUi(*panel, "nested", {}, [&](SceneObject& n) { inner = &n.AddComponent<Canvas>(); });
    image = &uitest::AddUi(nested, "image", {}).AddComponent<Image>();
  });
  EXPECT_TRUE(image->IsDrawn());
  // Each switch is turned back on before the next goes off, so every false result has a single
  // cause.
  outer->SetEnabled(false);
  EXPECT_FALSE(image->IsDrawn()) << "an outer canvas switched off hides the nested one";
  outer->SetEnabled(true);
  inner->SetEnabled(false);
  EXPECT_FALSE(image->IsDrawn());
  inner->SetEnabled(true);
  image->SetEnabled(false);
  EXPECT_FALSE(image->IsDrawn());
  image->SetEnabled(true);
  // The panel is not a canvas, but making it inactive also makes everything below it inactive,
  // including the nested canvas and the image.
  panel->SetActive(false);
  EXPECT_FALSE(image->IsDrawn());
}

}  // namespace
}  // namespace engine
