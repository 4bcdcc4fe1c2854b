#pragma once
// The game's window: an SDL2 window holding a current OpenGL 3.3 core context (functions through
// libepoxy). With no display SDL picks its `offscreen` driver, a real context with no X server,
// which is what tests and screenshots draw through.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string Title = "Convoy";
  int Width = 540;  // logical size; a high-density display gives a larger drawable
  int Height = 960;
  bool Resizable = true;
  bool HighDpi = true;
  // Hidden windows still draw (into their back buffer): tests, benchmarks, screenshots.
  bool Hidden = false;
  bool VSync = true;
};

struct PixelSize {
  int Width = 0;
  int Height = 0;
};

// A window's place on the desktop, in SDL's screen coordinates (top-left origin).
struct WindowPlace {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const WindowPlace&) const = default;
};

class Window {
 public:
  // The window with its context made current, or null with the one reason in `error` (video
  // start-up, window or context refused, GL older than 3.3). Nothing is thrown.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Where a window of `width` x `height` goes in a display's usable area (the desktop without
  // its panels and docks): centred, and shrunk to its own shape where it would not fit below a
  // title bar of `titleBar` pixels, so no side of it is ever cut off. At least 1 x 1.
  static WindowPlace PlaceInside(int width, int height, WindowPlace usable, int titleBar);

  // Full screen on the window's display (at the desktop's resolution), or back to the window.
  void SetFullscreen(bool fullscreen);
  bool IsFullscreen() const;
  void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }

  void SwapBuffers();
  // Pixels of the back buffer: what the renderer draws at.
  PixelSize DrawableSize() const;
  // Logical window size (points on a high-density display).
  PixelSize WindowSize() const;
  // Drawable pixels per logical pixel across (1 unless the display is high-density).
  float DpiScale() const;
  void SetTitle(const std::string& title);
  // The refresh rate of the display the window is on, in hertz; 0 when the display does not say.
  int RefreshRate() const;
  // Whether buffer swaps wait for the display (some drivers, offscreen among them, cannot).
  bool VSyncOn() const;

  // The game's icon, `size` x `size` RGBA pixels (rows from the top): an orange crosshair on a
  // dark disc. The window shows it; the desktop files carry the same picture.
  static std::vector<uint8_t> IconPixels(int size);

  SDL_Window* Handle() const { return window_; }
  // The SDL video driver in use ("x11", "wayland", "offscreen", ...).
  const std::string& VideoDriver() const { return driver_; }
  // GL_VERSION and GL_RENDERER of the context, for the log.
  const std::string& GlVersion() const { return glVersion_; }
  const std::string& GlRenderer() const { return glRenderer_; }

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool videoStarted_ = false;
  std::string driver_;
  std::string glVersion_;
  std::string glRenderer_;
};

}  // namespace engine
