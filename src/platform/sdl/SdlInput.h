#pragma once
// The game's input from SDL events: mouse and touch-screen fingers, interface button clicks,
// the cursor lock on the window, window resizes and the request to quit.
//
// The left mouse button is finger 0, touch-screen fingers are more fingers; a button is clicked
// by a press and a release over it.
//
// Positions go into Input in pixels of the game's picture from its bottom-left, the space of
// Screen and of the interface hit test: SDL's top-left window coordinates are flipped, scaled by
// drawable size over window size (2 on a high-density display), and taken relative to the 9:16
// picture the window shows between its bars (Letterbox.h); a finger on a bar holds to the
// picture's edge. Screen takes the picture's size on every resize.
#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/input/Input.h"
#include "platform/math/Vector2.h"
#include "platform/render/Letterbox.h"
#include "platform/runtime/Object.h"

namespace engine {

class Button;

class SdlInput {
 public:
  static constexpr int kMouseFinger = 0;
  // Touch-screen fingers are this plus the lowest slot free when they went down.
  static constexpr int kTouchFingerBase = 100;

  // `window` may be null (tests): then sizes come only from SetSizes and resize events, and the
  // cursor is never touched. With a window, both sizes are read from it now and on each resize.
  explicit SdlInput(SDL_Window* window = nullptr);

  // Logical window size and drawable pixels. Sides that are not positive are refused with a
  // warning and the previous sizes kept. Starts at Screen's 540 x 960 for both.
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  int DrawableWidth() const { return drawableWidth_; }
  int DrawableHeight() const { return drawableHeight_; }

  // One event. Presses that land on an interface button (the topmost one, interactable or not)
  // go to that button and never become game touches; it is clicked when the same finger is
  // released over it again.
  void Handle(const SDL_Event& event);
  // Handles every pending SDL event, then applies the cursor lock. The world's input pump.
  void PumpEvents();

  // Makes the window follow Input::CursorLock(): Locked hides the cursor and keeps it in the
  // window, Confined only keeps it in, None shows and frees it. Only changes are sent to SDL.
  void ApplyCursorLock();
  CursorLockMode AppliedCursorLock() const { return applied_; }

  // Whether `key` went down (not a held key's repeat) in the events handled since the last
  // PumpEvents began: the window's own keys, such as F3 for the gun effects panel.
  bool KeyPressed(SDL_Keycode key) const;

  // Set by SDL_QUIT or the window's close button; stays set.
  bool QuitRequested() const { return quit_; }

  // Called with false when the window loses focus or is minimised or hidden, and with true when
  // it is back; only changes are reported.
  std::function<void(bool shown)> OnShownChanged;
  bool Shown() const { return shown_; }

  // Window coordinates (top-left, logical) to picture pixels from the bottom-left.
  Vector2 FromWindow(float x, float y) const;
  // Where the picture sits in the drawable (bottom-left origin).
  const PixelRect& Picture() const { return picture_; }

  // Whether F11 or Alt+Enter asked, since the last PumpEvents began, for the window to go to
  // full screen or back (an even number of presses cancels out).
  bool FullscreenToggled() const;
  static bool IsFullscreenKey(const SDL_Keysym& key);

 private:
  struct Pointer {
    int finger = 0;
    bool touch = false;  // became a game touch (else it belongs to `button`, if any)
    Ref<Button> button;
  };
  struct TouchSlot {
    SDL_TouchID device = 0;
    SDL_FingerID finger = 0;
    bool used = false;
  };

  void Press(int finger, Vector2 position);
  void Move(int finger, Vector2 position);
  void Release(int finger, Vector2 position);
  // Ends every held finger without a click, when the window loses the input focus.
  void CancelAll();
  Pointer* Find(int finger);
  int TouchFinger(const SDL_TouchFingerEvent& e, bool claim);
  void Resized(int windowWidth, int windowHeight);
  Vector2 ToPicture(Vector2 drawable) const;
  void SetShown(bool shown);
  void HandleWindow(const SDL_WindowEvent& e);

  SDL_Window* window_ = nullptr;
  int windowWidth_;
  int windowHeight_;
  int drawableWidth_;
  int drawableHeight_;
  PixelRect picture_;
  int fullscreenToggles_ = 0;
  std::vector<Pointer> pointers_;
  std::vector<TouchSlot> slots_;
  std::vector<SDL_Keycode> pressedKeys_;
  CursorLockMode applied_ = CursorLockMode::None;
  bool appliedOnce_ = false;
  bool shown_ = true;
  bool quit_ = false;
};

}  // namespace engine
