// The renderer's interface pass, on real frames: images where their rectangles say, fills,
// textures, canvas order and nesting, text labels inside their rectangles and aligned in them,
// and immediate labels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gl/GlTestFixture.h"
#include "platform/render/Letterbox.h"
#include "platform/gl/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTestUtil.h"

namespace engine {
namespace {

using gltest::PixelNear;
using uitest::AddUi;
using uitest::Layout;

// Builds small canvases in a test world, draws them with the real renderer and checks the pixels
// read back, in some tests also the frame's counts of draw calls and quads. The fixture sets the
// frame size and adds a camera first; each canvas then takes that size as its reference
// resolution, so layout numbers are pixel numbers from the bottom-left. A test spawns its
// canvases, draws, then samples the screenshot, where this clear colour marks the places nothing
// was drawn on. The tests that need a frame of another size call the renderer directly.
const Color kInterfaceBackground{0.1f, 0.2f, 0.3f, 1.0f};

// A rectangle in screen pixels from the bottom-left, as a layout on a canvas of the same size.
Layout PixelLayout(float x, float y, float w, float h) {
  // With anchors and pivot all at the parent's bottom-left corner, the anchored position is the
  // rectangle's own corner and the size delta is its whole size.
  return {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .anchoredPosition = {x, y}, .sizeDelta = {w, h}};
}

class RendererInterfaceTest : public gltest::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // The skip and failure macros return only from the base SetUp, so without this check the code
    // below would go on to build a scene with no renderer.
    if (IsSkipped() || HasFatalFailure()) return;
    UseSize(135, 240);
    AddCamera(kInterfaceBackground);
  }
  // A canvas with one canvas unit per pixel.
  SceneObject& SpawnCanvas(const std::string& name, int sortOrder, const std::function<void(SceneObject&)>& children) {
    return uitest::SpawnCanvas(world, name, sortOrder, [&](SceneObject& o) {
      // Width and Height are read when the canvas is spawned, so a test that wants another frame
      // size calls UseSize before this.
      o.GetComponent<Canvas>()->ReferenceResolution = {static_cast<float>(Width()), static_cast<float>(Height())};
      children(o);
    });
  }
  // A negative fill leaves the image's fill method as it is; zero is a real amount, an empty bar.
  static void AddImage(SceneObject& parent, const Layout& layout, Color color,
                       std::shared_ptr<const Texture> texture = nullptr, float fill = -1.0f) {
    AddUi(parent, "image", layout, [&](SceneObject& o) {
      Image& image = o.AddComponent<Image>([&](Image& i) {
        i.Color = color;
        i.Texture = texture;
        if (fill >= 0.0f) i.Fill = Image::FillMethod::Horizontal;
      });
      if (fill >= 0.0f) image.SetFillAmount(fill);
    });
  }
  // Every pixel inside [x0, x1) x [y0, y1) has `colour`, and the ring of pixels just outside
  // it has `outside`.
  static ::testing::AssertionResult Filled(const Screenshot& shot, int x0, int y0, int x1, int y1, Color colour,
                                           Color outside) {
    // The loops run one pixel beyond the rectangle on each side: for x0 = 10 and x1 = 60 they
    // visit 9 to 60, where 9 and 60 belong to the ring.
    for (int y = y0 - 1; y <= y1; ++y) {
      for (int x = x0 - 1; x <= x1; ++x) {
        const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
        // Ring pixels that fall off the frame are passed over, so a rectangle may touch the
        // frame's edge.
        const bool ring = !inside && x >= 0 && y >= 0 && x < shot.Width() && y < shot.Height();
        if (!inside && !ring) continue;
        auto r = PixelNear(shot, x, y, inside ? colour : outside);
        if (!r) return r << (inside ? " inside" : " just outside") << " the rectangle";
      }
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(RendererInterfaceTest, AnImageFillsExactlyItsRectangle) {
  SpawnCanvas("hud", 0, [](SceneObject& c) { AddImage(c, PixelLayout(10, 20, 50, 30), Color{0.9f, 0.5f, 0.1f}); });
  const Screenshot shot = Draw();
  EXPECT_TRUE(Filled(shot, 10, 20, 60, 50, Color{0.9f, 0.5f, 0.1f}, kInterfaceBackground));
  EXPECT_EQ(renderer().LastFrameStats().uiDrawCalls, 1);
}

TEST_F(RendererInterfaceTest, AHorizontalFillAndASliderShowOnlyTheirLeftPart) {
  const Color barColour{0.2f, 0.9f, 0.3f};
  SpawnCanvas("hud", 0, [&](SceneObject& c) {
    AddImage(c, PixelLayout(10, 20, 100, 20), barColour, nullptr, 0.25f);
    // A health bar: the slider moves its fill image's right anchor to the value.
    SceneObject& bar = AddUi(c, "bar", PixelLayout(10, 60, 100, 20));
    SceneObject& fill = AddUi(bar, "fill", Layout{}, [&](SceneObject& o) {
      // The fill image starts as wide as the bar; the slider then narrows it by its right anchor.
      o.GetComponent<RectTransform>()->StretchToParent();
      o.AddComponent<Image>([&](Image& i) { i.Color = Color::Red; });
    });
    bar.AddComponent<Slider>([&](Slider& s) { s.FillRect = fill.GetComponent<RectTransform>(); });
  });
  world.scene().FindFirst<Slider>()->SetValue(0.6f);
  const Screenshot shot = Draw();
  // A quarter of 100 pixels is 25, so the bar ends at 10 + 25 = 35. The slider's 0.6 gives 60
  // pixels, which end at 70.
  EXPECT_TRUE(Filled(shot, 10, 20, 35, 40, barColour, kInterfaceBackground));
  EXPECT_TRUE(Filled(shot, 10, 60, 70, 80, Color::Red, kInterfaceBackground));
}

TEST_F(RendererInterfaceTest, AnImageTextureIsTintedByItsColour) {
  auto texture = std::make_shared<const Texture>(Texture::SolidColor(Color{0.4f, 0.8f, 1.0f}, 8, 8));
  SpawnCanvas("hud", 0, [&](SceneObject& c) {
    AddImage(c, PixelLayout(20, 20, 40, 40), Color{1.0f, 0.5f, 0.5f}, texture);
    AddImage(c, PixelLayout(70, 20, 40, 40), Color::White);  // back on the atlas: one more draw
  });
  const Screenshot shot = Draw();
  // Texture and tint multiply per channel: 0.4 x 1.0, 0.8 x 0.5 and 1.0 x 0.5 give 0.4, 0.4, 0.5.
  EXPECT_TRUE(Filled(shot, 20, 20, 60, 60, Color{0.4f, 0.4f, 0.5f}, kInterfaceBackground));
  EXPECT_TRUE(Filled(shot, 70, 20, 110, 60, Color::White, kInterfaceBackground));
  EXPECT_EQ(renderer().LastFrameStats().uiDrawCalls, 2);
}

TEST_F(RendererInterfaceTest, SeeThroughImagesBlendOverWhatIsUnder) {
  SpawnCanvas("hud", 0, [](SceneObject& c) {
    AddImage(c, PixelLayout(10, 10, 60, 60), Color::Red);
    AddImage(c, PixelLayout(10, 10, 60, 60), Color{0, 0, 1, 0.25f});
  });
  const Screenshot shot = Draw();
  // An alpha of 0.25 keeps three quarters of the red, so the result is (0.75, 0, 0.25).
  EXPECT_TRUE(PixelNear(shot, 40, 40, Color::Lerp(Color::Red, Color::Blue, 0.25f)));
}

TEST_F(RendererInterfaceTest, CanvasesDrawBySortOrderAndChildrenOverParents) {
  // Made first, but sorted above the other canvas.
  SpawnCanvas("top", 5, [](SceneObject& c) { AddImage(c, PixelLayout(0, 0, 60, 60), Color::Red); });
  SpawnCanvas("bottom", 0, [](SceneObject& c) {
    AddImage(c, PixelLayout(30, 30, 60, 60), Color::Blue);
    SceneObject& panel = AddUi(c, "panel", PixelLayout(70, 100, 50, 50),
                               [](SceneObject& o) { o.AddComponent<Image>([](Image& i) { i.Color = Color::White; }); });
    // Positions are relative to the panel's corner at (70, 100), so this square covers x 80 to 100
    // and y 110 to 130 on the frame.
    AddImage(panel, PixelLayout(10, 10, 20, 20), Color::Green);  // inside the panel, over it
  });
  SpawnCanvas("hidden", 9, [](SceneObject& c) {
    c.GetComponent<Canvas>()->SetEnabled(false);
    // It would cover the whole frame from the highest sort order, so if it were drawn every sample
    // below would be yellow.
    AddImage(c, PixelLayout(0, 0, 135, 240), Color::Yellow);
  });
  const Screenshot shot = Draw();
  // This point lies in both the red square (0 to 60) and the blue one (30 to 90), so it shows
  // which canvas was drawn last.
  EXPECT_TRUE(PixelNear(shot, 45, 45, Color::Red)) << "the higher sort order is on top";
  EXPECT_TRUE(PixelNear(shot, 80, 80, Color::Blue));
  EXPECT_TRUE(PixelNear(shot, 75, 105, Color::White));
  EXPECT_TRUE(PixelNear(shot, 90, 120, Color::Green));
  EXPECT_TRUE(PixelNear(shot, 130, 230, kInterfaceBackground)) << "a disabled canvas is not drawn";
}

TEST_F(RendererInterfaceTest, ALabelDrawsItsTextInsideItsRectangleOnly) {
  const Color textColour{1.0f, 0.95f, 0.2f};
  const Rect rect{10, 100, 115, 40};
  SpawnCanvas("hud", 0, [&](SceneObject& c) {
    AddUi(c, "label", PixelLayout(rect.x, rect.y, rect.width, rect.height), [&](SceneObject& o) {
      o.AddComponent<TextLabel>([&](TextLabel& t) {
        t.Text = "HELLO";
        t.FontSize = 28;
        t.Color = textColour;
      });
    });
  });
  const Screenshot shot = Draw();
  int solid = 0, outside = 0;
  for (int y = 0; y < shot.Height(); ++y) {
    for (int x = 0; x < shot.Width(); ++x) {
      // Tests the pixel's centre, so no pixel sits exactly on the rectangle's edge.
      const bool in = rect.Contains({x + 0.5f, y + 0.5f});
      // Smoothed glyph edges are a mix of text and background, so only fully covered pixels count
      // here.
      if (in) solid += PixelNear(shot, x, y, textColour) ? 1 : 0;
      if (!in) outside += PixelNear(shot, x, y, kInterfaceBackground) ? 0 : 1;
    }
  }
  EXPECT_GE(solid, 15) << "the middles of the strokes are the text colour";
  EXPECT_EQ(outside, 0) << "pixels outside the label's rectangle were drawn on";
  // One quad for each letter of the text, and none for the label's rectangle.
  EXPECT_EQ(renderer().LastFrameStats().uiQuads, 5);
}

TEST_F(RendererInterfaceTest, LabelTextReadsTheRightWayUp) {
  SpawnCanvas("hud", 0, [](SceneObject& c) {
    AddUi(c, "label", PixelLayout(20, 60, 100, 100), [](SceneObject& o) {
      o.AddComponent<TextLabel>([](TextLabel& t) {
        t.Text = "L";
        t.FontSize = 60;
        t.Color = Color::White;
      });
    });
  });
  EXPECT_TRUE(gltest::LooksLikeAnL(Draw(), kInterfaceBackground));
}

// Where the ink of a short label lands in a tall, wide rectangle, by alignment: in the
// rectangle's left, middle or right third across, and top, middle or bottom third up and down.
struct AlignCase {
  TextAlignment alignment;
  int column;  // 0 left, 1 centre, 2 right
  int row;     // 0 top, 1 middle, 2 bottom
};
// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter when a
// case fails.
void PrintTo(const AlignCase& c, std::ostream* os) { *os << "alignment " << static_cast<int>(c.alignment); }

class RendererAlignmentTest : public RendererInterfaceTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(RendererAlignmentTest, TextSitsWhereItsAlignmentSays) {
  const AlignCase& c = GetParam();
  const Rect rect{5, 20, 125, 200};
  SpawnCanvas("hud", 0, [&](SceneObject& canvas) {
    AddUi(canvas, "label", PixelLayout(rect.x, rect.y, rect.width, rect.height), [&](SceneObject& o) {
      o.AddComponent<TextLabel>([&](TextLabel& t) {
        t.Text = "ab";
        t.FontSize = 20;
        t.Alignment = c.alignment;
      });
    });
  });
  // The label's colour is left at its default; a pixel counts as ink once any channel is more than
  // 8 steps from the background.
  const gltest::InkBox ink = gltest::FindInk(Draw(), kInterfaceBackground);
  ASSERT_FALSE(ink.Empty());
  const float third = rect.width / 3.0f, tall = rect.height / 3.0f;
  // Rows count from the top while y grows upwards, hence the row + 1. The rectangle spans y 20 to
  // 220 in thirds of about 66.7, so row 0 starts near 153.3 and row 2 at 20.
  const float left = rect.x + third * c.column, bottom = rect.yMax() - tall * (c.row + 1);
  EXPECT_GE(ink.x0, left);
  EXPECT_LT(ink.x1, left + third);
  EXPECT_GE(ink.y0, bottom);
  EXPECT_LT(ink.y1, bottom + tall);
  EXPECT_GE(ink.x0, rect.x);
  EXPECT_LT(ink.x1, rect.xMax());
}

// Each row and each column appears twice, so a mix-up along either axis shows.
INSTANTIATE_TEST_SUITE_P(
    Alignments, RendererAlignmentTest,
    ::testing::Values(AlignCase{TextAlignment::TopLeft, 0, 0}, AlignCase{TextAlignment::TopRight, 2, 0},
                      AlignCase{TextAlignment::MiddleCenter, 1, 1}, AlignCase{TextAlignment::MiddleLeft, 0, 1},
                      AlignCase{TextAlignment::BottomCenter, 1, 2}, AlignCase{TextAlignment::BottomRight, 2, 2}));

TEST_F(RendererInterfaceTest, ImmediateLabelsDrawOverCanvasesOnceAndAreCleared) {
  SpawnCanvas("hud", 100, [](SceneObject& c) { AddImage(c, PixelLayout(0, 0, 135, 240), Color::Blue); });
  ImmediateGui::Label(Rect{10, 10, 110, 40}, "FPS", Color::White, 30, TextAlignment::MiddleCenter);
  Screenshot shot = Draw();
  // Drawing the frame empties the list of immediate labels, so a label has to be issued again for
  // every frame it should show in.
  EXPECT_EQ(ImmediateGui::Count(), 0u);
  EXPECT_FALSE(gltest::FindInk(shot, Color::Blue).Empty()) << "the label shows over the top canvas";
  // The canvas stays in the world and is drawn again, so only the label can differ between the two
  // frames.
  shot = Draw();
  EXPECT_TRUE(gltest::FindInk(shot, Color::Blue).Empty()) << "and is gone the frame after";
}

TEST_F(RendererInterfaceTest, TheInterfaceStretchesOverAFrameOfAnotherSize) {
  // Laid out on a 135 x 240 Screen, drawn into 64 x 64 pixels: the image keeps its share.
  SpawnCanvas("hud", 0, [](SceneObject& c) { AddImage(c, PixelLayout(0, 0, 135, 120), Color::Red); });
  // Screen keeps the fixture's size here. The image covers the lower 120 of 240 units, which is
  // rows 0 to 31 of 64.
  renderer().Render(world.scene(), 64, 64);
  const Screenshot shot = Screenshot::ReadPixels(64, 64);
  EXPECT_TRUE(PixelNear(shot, 32, 10, Color::Red));
  EXPECT_TRUE(PixelNear(shot, 32, 50, kInterfaceBackground));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(RendererInterfaceTest, APictureInAWiderFramebufferHasBlackBarsAndItsOwnBackground) {
  // 120 x 120 pixels hold a 67 x 120 picture, 26 from the left.
  const engine::PixelRect picture = Letterbox::Fit(120, 120);
  // The 53 columns left over do not split evenly: 26 go to the left bar and 27 to the right, so
  // the picture covers columns 26 to 92.
  ASSERT_EQ(picture, (engine::PixelRect{26, 0, 67, 120}));
  // Screen gets the picture's size, not the framebuffer's, and the canvas spawned next takes its
  // reference resolution from it.
  UseSize(picture.Width, picture.Height);
  SpawnCanvas("hud", 0, [](SceneObject& c) { AddImage(c, PixelLayout(0, 110, 67, 10), Color::Red); });
  renderer().Render(world.scene(), picture, 120, 120);
  const Screenshot shot = Screenshot::ReadPixels(120, 120);
  EXPECT_TRUE(gltest::PixelNear(shot, 0, 60, Color::Black)) << "the left bar";
  EXPECT_TRUE(gltest::PixelNear(shot, 25, 60, Color::Black));
  EXPECT_TRUE(gltest::PixelNear(shot, 26, 60, kInterfaceBackground)) << "the picture's first column";
  EXPECT_TRUE(gltest::PixelNear(shot, 92, 0, kInterfaceBackground)) << "the picture's last column";
  EXPECT_TRUE(gltest::PixelNear(shot, 93, 119, Color::Black)) << "the right bar";
  // The interface is laid out in the picture and drawn there, not across the bars.
  EXPECT_TRUE(gltest::PixelNear(shot, 26, 115, Color::Red));
  // The strip is 67 units wide from x = 0, so it reaches the picture's last column, 26 + 67 - 1 =
  // 92. Its rows 110 to 119 are the top ten of the frame.
  EXPECT_TRUE(gltest::PixelNear(shot, 92, 115, Color::Red));
  EXPECT_TRUE(gltest::PixelNear(shot, 20, 115, Color::Black));
}

}  // namespace
}  // namespace engine
