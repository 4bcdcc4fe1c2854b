/*
 * Opens an SDL window with a current OpenGL context, then answers for its size, display and buffer
 * swaps. Creation runs in a fixed order, from SDL video through attributes, placement, window and
 * context to the version check, because the later steps work on what the earlier ones made. A step
 * the game cannot do without ends creation with one reason, and the destructor of the half-built
 * object undoes just what was made. Placement and the icon's picture are plain arithmetic without
 * SDL, so they can be worked out with no window open.
 */
#include "platform/sdl/Window.h"

#include <SDL.h>
#include "platform/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// Must run before any clean-up, since SDL keeps one current message that later SDL calls can
// replace; in Create the text is built before the half-made window is destroyed.
std::string SdlError(const std::string& what) {
  const char* why = SDL_GetError();
  return what + ": " + (why && *why ? why : "no reason given");
}

const char* GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "";
}

// Room left above a window for the title bar a desktop adds to it; its real height is known
// only once the window is shown.
constexpr int kTitleBarAllowance = 40;

}  // namespace

// Each pixel is judged by its centre, hence the added 0.5: at size 64 the radius is 32, so pixel
// 32 lies 0.5 / 32 = 0.016 right of the middle. Shapes are given as shares of the radius and so
// scale with the size; the ring covers about 16.6 to 21.1 pixels out. A size below 1 counts as 1.
std::vector<uint8_t> Window::IconPixels(int size) {
  size = std::max(1, size);
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
  const float r = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distances in units of the icon's radius from its centre.
      const float dx = (static_cast<float>(x) + 0.5f - r) / r;
      const float dy = (static_cast<float>(y) + 0.5f - r) / r;
      const float d = std::sqrt(dx * dx + dy * dy);
      uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      // The buffer starts as zeros, so skipping a pixel leaves its alpha at 0.
      if (d > 0.97f) continue;  // clear outside the disc
      const bool ring = d > 0.52f && d < 0.66f;
      const bool cross = (std::abs(dx) < 0.07f || std::abs(dy) < 0.07f) && d > 0.2f && d < 0.86f;
      const bool dot = d < 0.1f;
      if (ring || cross || dot) {
        p[0] = 242, p[1] = 158, p[2] = 31;  // the buttons' orange
      } else {
        p[0] = 28, p[1] = 36, p[2] = 48;
      }
      p[3] = 255;
    }
  }
  return pixels;
}

// For 540 x 960 in a usable area of 1280 x 720 at 0, 0 with a title bar of 40, the room is 1280 x
// 680. Height is the tighter side, so the window becomes 540 * 680 / 960 = 382 by 680, at X (1280
// - 382) / 2 = 449 and Y 40.
WindowPlace Window::PlaceInside(int width, int height, WindowPlace usable, int titleBar) {
  const int roomW = std::max(1, usable.Width);
  const int roomH = std::max(1, usable.Height - std::max(0, titleBar));
  WindowPlace p;
  p.Width = std::max(1, width);
  p.Height = std::max(1, height);
  if (p.Width > roomW || p.Height > roomH) {
    // Shrink by the tighter side, keeping the shape.
    const int64_t w = p.Width, h = p.Height;
    // Compares width / height of the window with that of the room by cross-multiplying, which
    // avoids rounding; 64 bits keep the products from overflowing.
    if (w * roomH > static_cast<int64_t>(roomW) * h) {
      p.Width = roomW;
      // A very long, thin shape could round down to 0 here, so the side is held to at least 1.
      p.Height = static_cast<int>(std::max<int64_t>(1, h * roomW / w));
    } else {
      p.Height = roomH;
      p.Width = static_cast<int>(std::max<int64_t>(1, w * roomH / h));
    }
  }
  p.X = usable.X + (usable.Width - p.Width) / 2;
  const int top = usable.Y + std::max(0, titleBar);
  p.Y = top + std::max(0, (roomH - p.Height) / 2);
  return p;
}

void Window::SetFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// SDL's desktop full-screen flag contains this bit as well, so the test holds for the mode
// SetFullscreen uses.
bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<Window> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (options.Width <= 0 || options.Height <= 0) {
    return fail("Window: size " + std::to_string(options.Width) + " x " + std::to_string(options.Height) +
                " is not usable (both sides must be positive)");
  }

  std::unique_ptr<Window> w(new Window());
  // On failure here videoStarted_ is still false, so the destructor does not give back a subsystem
  // that never started.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SdlError("Window: could not start SDL video"));
  w->videoStarted_ = true;  // from here on the destructor undoes what was made
  const char* driver = SDL_GetCurrentVideoDriver();
  w->driver_ = driver ? driver : "";

  // Attributes are global to SDL and read when the window and context are made, so they are
  // cleared of earlier requests and set before both.
  SDL_GL_ResetAttributes();
#ifdef __EMSCRIPTEN__
  // The browser's WebGL 2 is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.Resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.HighDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // A window a person sees opens inside the desktop's usable area; a hidden one (a screenshot)
  // keeps the size asked for.
  WindowPlace place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), options.Width,
                    options.Height};
  SDL_Rect usable{};
  // If the display gives no usable bounds, the centred position and the size asked for stand.
  if (!options.Hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    place = PlaceInside(options.Width, options.Height, {usable.x, usable.y, usable.w, usable.h}, kTitleBarAllowance);
  }
  w->window_ = SDL_CreateWindow(options.Title.c_str(), place.X, place.Y, place.Width, place.Height, flags);
  if (!w->window_) return fail(SdlError("Window: could not open a " + w->driver_ + " window with OpenGL"));

  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    return fail(SdlError("Window: could not make an OpenGL 3.3 core context on the " + w->driver_ + " driver"));
  }
  if (SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_)) != 0) {
    return fail(SdlError("Window: could not make the OpenGL context current"));
  }
#ifndef __EMSCRIPTEN__
  // epoxy reports the version as major * 10 + minor, so 33 is 3.3. It reads the current context,
  // so this has to follow SDL_GL_MakeCurrent.
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
    return fail("Window: the context is OpenGL " + std::string(GlString(GL_VERSION)) +
                ", but 3.3 core or newer is needed");
  }
#endif
  w->glVersion_ = GlString(GL_VERSION);
  w->glRenderer_ = GlString(GL_RENDERER);
  const int iconSize = 64;
  std::vector<uint8_t> icon = IconPixels(iconSize);
  // The surface borrows the icon's bytes instead of copying them, so `icon` has to outlive it.
  // Each row is 64 * 4 = 256 bytes. Without a surface the window merely goes without this icon;
  // creation still succeeds.
  if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), iconSize, iconSize, 32, iconSize * 4,
                                                                SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(w->window_, surface);
    SDL_FreeSurface(surface);
  }
  // Not every driver can change the swap interval (offscreen cannot); drawing works either way.
  SDL_GL_SetSwapInterval(options.VSync ? 1 : 0);
  return w;
}

// Undoes creation backwards: the context goes before its window, and video last. Each step is
// checked because Create may have stopped at any point.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

PixelSize Window::DrawableSize() const {
  PixelSize s;
  SDL_GL_GetDrawableSize(window_, &s.Width, &s.Height);
  return s;
}

PixelSize Window::WindowSize() const {
  PixelSize s;
  SDL_GetWindowSize(window_, &s.Width, &s.Height);
  return s;
}

// A drawable 1080 wide on a window 540 wide gives 2. A width of zero on either side falls back to
// 1, which also avoids dividing by zero.
float Window::DpiScale() const {
  const PixelSize logical = WindowSize();
  const PixelSize pixels = DrawableSize();
  if (logical.Width <= 0 || pixels.Width <= 0) return 1.0f;
  return static_cast<float>(pixels.Width) / static_cast<float>(logical.Width);
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

int Window::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

// Asks SDL for the interval in force, not the option requested, so a refused request shows as off;
// adaptive sync (-1) counts as on.
bool Window::VSyncOn() const { return SDL_GL_GetSwapInterval() != 0; }

}  // namespace engine
