#pragma once
// Real frames for renderer tests: one hidden window and renderer shared by a suite (through
// SDL's offscreen driver when there is no display), a fresh TestWorld per test, and pixel
// checks with a tolerance of 2 per channel. With no context the tests skip, except under CI,
// where they fail.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gl/Renderer.h"
#include "platform/gl/Screenshot.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/sdl/Window.h"
#include "support/TestWorld.h"

namespace engine {

inline std::ostream& operator<<(std::ostream& os, const Rgba8& p) {
  return os << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}

}  // namespace engine

namespace gltest {

// The colour as the framebuffer stores it.
inline engine::Rgba8 ToRgba8(engine::Color c) {
  using engine::Texture;
  return {Texture::ToByte(c.r), Texture::ToByte(c.g), Texture::ToByte(c.b), Texture::ToByte(c.a)};
}

inline bool Near(const engine::Rgba8& a, const engine::Rgba8& b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Compares colour channels only: the window is opaque, whatever its alpha holds.
inline ::testing::AssertionResult PixelNear(const engine::Screenshot& shot, int x, int yFromBottom,
                                            engine::Color expected, int tolerance = 2) {
  const engine::Rgba8 got = shot.AtFromBottom(x, yFromBottom);
  const engine::Rgba8 want = ToRgba8(expected);
  if (Near(got, want, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << yFromBottom << " from the bottom) is " << got
                                       << ", expected " << want << " within " << tolerance;
}

// The bounding box of the pixels that differ from the background, and how an "L" fills it:
// a stem down the left, a foot along the bottom, an empty top-right. A mirrored or upside-down
// glyph fails it.
struct InkBox {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive, y from the bottom
  bool Empty() const { return x1 < 0; }
};
inline InkBox FindInk(const engine::Screenshot& shot, engine::Color background) {
  InkBox box;
  for (int y = 0; y < shot.Height(); ++y) {
    for (int x = 0; x < shot.Width(); ++x) {
      if (Near(shot.AtFromBottom(x, y), ToRgba8(background), 8)) continue;
      box.x0 = std::min(box.x0, x);
      box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x);
      box.y1 = std::max(box.y1, y);
    }
  }
  return box;
}
inline int InkIn(const engine::Screenshot& shot, engine::Color background, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) n += !Near(shot.AtFromBottom(x, y), ToRgba8(background), 8);
  }
  return n;
}
inline ::testing::AssertionResult LooksLikeAnL(const engine::Screenshot& shot, engine::Color background) {
  const InkBox b = FindInk(shot, background);
  if (b.Empty()) return ::testing::AssertionFailure() << "nothing drawn";
  const int w = b.x1 - b.x0 + 1, h = b.y1 - b.y0 + 1;
  if (w < 4 || h < 6) return ::testing::AssertionFailure() << "ink only " << w << " x " << h;
  const int topLeft = InkIn(shot, background, b.x0, b.y0 + h / 2, b.x0 + w / 3, b.y1);
  const int topRight = InkIn(shot, background, b.x0 + w / 2, b.y0 + h / 3, b.x1, b.y1);
  const int bottomRight = InkIn(shot, background, b.x0 + w / 2, b.y0, b.x1, b.y0 + h / 5);
  if (topLeft > 0 && topRight == 0 && bottomRight > 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "ink in the top left " << topLeft << ", top right " << topRight
                                       << ", bottom right " << bottomRight << " (box " << w << " x " << h << ")";
}

// Mesa lets go of some of its driver's memory only by unloading the driver, when the last
// context goes; LeakSanitizer then finds that memory with no owner and a stack it cannot read
// (the code is gone), so no suppression can name it. Keeping the loaded driver in memory to the
// end keeps its owners visible, and any leak reported from these tests is then one of ours.
inline void KeepGlDriverLoaded() {
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
        if (name.ends_with("_dri.so")) static_cast<std::vector<std::string>*>(out)->emplace_back(name);
        return 0;
      },
      &drivers);
  for (const std::string& path : drivers) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

class GlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    contextError_.clear();
    // Big enough for every frame the tests draw; each frame uses its bottom-left corner.
    window_ = engine::Window::Create({.Title = "renderer tests",
                                      .Width = 135,
                                      .Height = 240,
                                      .Resizable = false,
                                      .HighDpi = false,
                                      .Hidden = true,
                                      .VSync = false},
                                     &contextError_);
    if (window_) renderer_ = engine::Renderer::Create({}, &contextError_);
    if (window_) KeepGlDriverLoaded();
  }
  static void TearDownTestSuite() {
    renderer_.reset();  // its GL objects go while the context still exists
    window_.reset();
  }

  void SetUp() override {
    if (!renderer_) {
      const char* ci = std::getenv("CI");
      if (ci && std::strcmp(ci, "true") == 0) FAIL() << "no OpenGL context under CI: " << contextError_;
      GTEST_SKIP() << "no OpenGL context: " << contextError_;
    }
    engine::Screen::SetSize(width_, height_);
  }

  // Frames of another size; call before building the layout, since the interface lays out on
  // the Screen's size.
  void UseSize(int width, int height) {
    width_ = width;
    height_ = height;
    engine::Screen::SetSize(width, height);
  }

  engine::Screenshot Draw() {
    renderer_->Render(world.scene(), width_, height_);
    return engine::Screenshot::ReadPixels(width_, height_);
  }

  engine::Renderer& renderer() { return *renderer_; }
  engine::Window& window() { return *window_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // A camera at the origin looking down +z (x right, y up), clearing to `background`.
  engine::Camera& AddCamera(engine::Color background, engine::Vector3 position = {}) {
    engine::Camera* camera = nullptr;
    world.Spawn("camera", [&](engine::SceneObject& o) {
      o.Tag = engine::Camera::kMainCameraTag;
      o.transform().SetPosition(position);
      camera = &o.AddComponent<engine::Camera>([&](engine::Camera& c) { c.BackgroundColor = background; });
    });
    return *camera;
  }

  testing_support::TestWorld world;

 private:
  static inline std::unique_ptr<engine::Window> window_;
  static inline std::unique_ptr<engine::Renderer> renderer_;
  static inline std::string contextError_;
  int width_ = 64;
  int height_ = 64;
};

}  // namespace gltest
