// The window and the screenshots taken from it: sizes, refusals with one clear message, and
// PNG files written or refused.
#include "platform/sdl/Window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/gl/GlTestFixture.h"
#include "platform/gl/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

class WindowTest : public gltest::GlTest {};

TEST_F(WindowTest, TheContextIsOpenGl33CoreOrNewerWithTheAskedSize) {
  EXPECT_NE(window().GlVersion().find("Core"), std::string::npos) << window().GlVersion();
  const PixelSize logical = window().WindowSize();
  // Logical size and drawable pixels can differ, so the shapes are compared by cross-multiplying,
  // which stays in whole numbers: 270 x 480 pixels against a logical 135 x 240 gives 64800 on both
  // sides.
  const PixelSize drawable = window().DrawableSize();
  EXPECT_EQ(logical.Width, 135);
  EXPECT_EQ(logical.Height, 240);
  // A high-density display may double the pixels, never change the shape.
  EXPECT_EQ(drawable.Width * logical.Height, drawable.Height * logical.Width);
  EXPECT_FLOAT_EQ(window().DpiScale(), static_cast<float>(drawable.Width) / logical.Width);
}

// A plain TEST without the fixture, since a refused size yields no window to draw in. Create
// reports failure by returning null, and the error string is an optional extra.
TEST(WindowCreateTest, AnUnusableSizeIsRefusedWithOneMessage) {
  std::string error;
  EXPECT_EQ(Window::Create({.Width = 0, .Height = 960}, &error), nullptr);
  EXPECT_NE(error.find("0 x 960"), std::string::npos) << error;
  EXPECT_EQ(Window::Create({.Width = 540, .Height = -1}), nullptr) << "no error string asked for: still no throw";
}

class ScreenshotTest : public gltest::GlTest {};

TEST_F(ScreenshotTest, ReadsTopRowFirstAndWritesAPng) {
  AddCamera(Color::Black);
  // The top half red, laid out in screen pixels from the bottom.
  world.Spawn("hud", [&](SceneObject& o) {
    o.AddComponent<Canvas>([&](Canvas& c) { c.ReferenceResolution = {float(Width()), float(Height())}; });
    SceneObject& top = o.scene().CreateObject("top", &o.transform());
    top.AddComponent<RectTransform>([&](RectTransform& rt) {
      rt.AnchorMin = {0.0f, 0.5f};
      rt.AnchorMax = {1.0f, 1.0f};
      // A zero size delta adds nothing to the span between the anchors, so in a picture 240 high
      // the rectangle covers y 120 to 240, counted upwards.
      rt.SizeDelta = {0.0f, 0.0f};
    });
    top.AddComponent<Image>([](Image& i) { i.Color = Color::Red; });
  });
  const Screenshot shot = Draw();
  ASSERT_EQ(shot.Width(), Width());
  EXPECT_EQ(shot.At(3, 0), (Rgba8{255, 0, 0, 255})) << "row 0 is the top of the picture";
  // The bottom row keeps the camera's black. Checking both ends catches a picture stored upside
  // down, which a single row of one colour would not show.
  EXPECT_EQ(shot.At(3, Height() - 1), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(shot.AtFromBottom(3, 0), shot.At(3, Height() - 1));

  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "convoy_screenshot_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "frame.png").string();
  std::string error;
  ASSERT_TRUE(shot.SavePng(path, &error)) << error;
  std::ifstream file(path, std::ios::binary);
  char signature[8] = {};
  file.read(signature, 8);
  // A PNG file starts with an eight-byte signature whose first byte is not a letter, so the name
  // is read from the second byte on.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  // Closed before the folder is removed, because some systems refuse to delete a file that is
  // still open.
  file.close();
  std::filesystem::remove_all(dir);
}

TEST(ScreenshotWriteTest, AFileThatCannotBeWrittenIsReportedNotThrown) {
  // Four bytes a pixel: 2 x 2 pixels need exactly these 16 bytes, so the picture is valid and only
  // the path can make the save fail.
  const Screenshot shot(2, 2, std::vector<uint8_t>(16, 255));
  std::string error;
  EXPECT_FALSE(shot.SavePng("/nonexistent-folder/frame.png", &error));
  EXPECT_NE(error.find("/nonexistent-folder/frame.png"), std::string::npos) << error;
  // Emptied so that the last check sees the message of the second failure and not what the first
  // one left behind. There, 3 x 3 pixels would need 36 bytes and get 5.
  error.clear();
  EXPECT_FALSE(Screenshot(3, 3, std::vector<uint8_t>(5)).SavePng("/tmp/never.png", &error))
      << "pixels that do not match the size make an empty picture";
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine

namespace {

// The title bar's height comes off the top of the usable area first. The asked size is then
// shrunk, never enlarged, to fit what remains, and centred there. The expected rectangle is the
// window's contents without the title bar.
TEST(WindowPlaceTest, AWindowOpensInsideTheUsableAreaKeepingItsShape) {
  using engine::Window;
  using engine::WindowPlace;
  struct Case {
    int width, height;
    WindowPlace usable;
    int titleBar;
    WindowPlace expected;
    const char* what;
  };
  // First case: 720 - 40 leaves 680 rows, so the width becomes 540 x 680 / 960 = 382.5, cut to
  // 382, and x is (1280 - 382) / 2 = 449. Second case: 1040 rows remain, 960 fit, and y is 40 + 80
  // / 2 = 80.
  const Case cases[] = {
      {540, 960, {0, 0, 1280, 720}, 40, {449, 40, 382, 680}, "too tall for a 720-pixel screen: shrunk, top on screen"},
      {540, 960, {0, 0, 1920, 1080}, 40, {690, 80, 540, 960}, "fits: centred below the title bar"},
      {540, 960, {0, 32, 1366, 736}, 30, {484, 62, 397, 706}, "a panel above: the usable area's top counts"},
      {1280, 720, {1920, 0, 1280, 1024}, 40, {1920, 172, 1280, 720}, "a second display to the right"},
      {4000, 1000, {0, 0, 1280, 720}, 0, {0, 200, 1280, 320}, "too wide: shrunk by width"},
      {0, -5, {0, 0, 1280, 720}, 40, {639, 379, 1, 1}, "no size asked: one pixel"},
  };
  for (const Case& c : cases) {
    const WindowPlace p = Window::PlaceInside(c.width, c.height, c.usable, c.titleBar);
    EXPECT_EQ(p, c.expected) << c.what << ": got " << p.X << ", " << p.Y << ", " << p.Width << " x " << p.Height;
    // Both bounds are inclusive: the first case ends at 40 + 680 = 720, exactly the bottom of its
    // area.
    EXPECT_GE(p.Y, c.usable.Y) << c.what;
    EXPECT_LE(p.Y + p.Height, c.usable.Y + c.usable.Height) << c.what;
  }
}

}  // namespace
