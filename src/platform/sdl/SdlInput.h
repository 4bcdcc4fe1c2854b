#pragma once
// The game's input from SDL events: mouse and touch-screen fingers, interface button clicks,
// the keyboard and game pads (aim, fire, the focus on the panels' buttons, pause), the cursor
// lock on the window, window resizes and the request to quit.
//
// The left mouse button is finger 0, touch-screen fingers are more fingers; a button is clicked
// by a press and a release over it.
//
// Positions go into Input in pixels of the game's picture from its bottom-left, the space of
// Screen and of the interface hit test: SDL's top-left window coordinates are flipped, scaled by
// drawable size over window size (2 on a high-density display), and taken relative to the 9:16
// picture the window shows between its bars (Letterbox.h); a finger on a bar holds to the
// picture's edge. Screen takes the picture's size on every resize. While the cursor is locked
// (a run under way, aiming by dragging) the mouse moves by relative motion, so a drag never runs
// out at the window's edge.
//
// Keys: arrows or WASD aim and Space fires (Controls) while no panel is up; on a panel Tab and
// Shift+Tab, the arrows or WASD move the focus and Enter or Space press the focused button.
// Escape asks for the pause. A game pad's stick or direction pad aims, a trigger fires, A presses,
// Start pauses and B goes back; pads plugged in or pulled out while playing are taken or let go.
//
// SDL's own types stay in this device layer's sources: callers see none of them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/math/Vector2.h"
#include "platform/render/Letterbox.h"
#include "platform/runtime/Object.h"
#include "platform/sdl/ButtonFocus.h"

struct SDL_Window;
struct SDL_Keysym;
union SDL_Event;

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
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Starts SDL's game controller support and takes every pad plugged in (now and later); false
  // with the reason in `error` when SDL refuses. Without it pads are not read.
  bool StartPads(std::string* error = nullptr);
  // Pads open now.
  int PadCount() const { return static_cast<int>(pads_.size()); }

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

  // Whether the key with SDL key code `key` went down (not a held key's repeat) in the events
  // handled since the last PumpEvents began.
  bool KeyPressed(int32_t key) const;
  // The same for function key F`number`: the window's own keys, such as F3 for the gun effects
  // panel.
  bool FunctionKeyPressed(int number) const;
  // Escape or a pad's Start since the last PumpEvents began: pause, or leave the pause.
  bool PauseAsked() const { return pauseAsks_ > 0; }
  // A pad's B: back out of a menu.
  bool BackAsked() const { return backAsks_ > 0; }
  // A pad was pulled out since the last PumpEvents began: pause, but never leave the pause.
  bool PadLost() const { return padsLost_ > 0; }
  // The button focus the keys and pads move.
  ButtonFocus& Focus() { return focus_; }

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
    int64_t device = 0;
    int64_t finger = 0;
    bool used = false;
  };

  void Press(int finger, Vector2 position);
  void Move(int finger, Vector2 position);
  void Release(int finger, Vector2 position);
  // Ends every held finger without a click, when the window loses the input focus.
  void CancelAll();
  Pointer* Find(int finger);
  int TouchFinger(int64_t device, int64_t finger, bool claim);
  void Resized(int windowWidth, int windowHeight);
  Vector2 ToPicture(Vector2 drawable) const;
  void SetShown(bool shown);
  void HandleWindow(const SDL_Event& e);
  void HandleKey(const SDL_Event& e);
  void HandlePad(const SDL_Event& e);
  void MouseMoved(const SDL_Event& e);
  // The aim and fire of keys and pads together, into Controls.
  void UpdateControls();
  void ReleaseKeysAndPads();
  void SetRelative(bool relative);
  void StepFocus(int step);

  struct Pad {
    int32_t instance = -1;
    void* controller = nullptr;  // SDL_GameController
  };

  SDL_Window* window_ = nullptr;
  int windowWidth_;
  int windowHeight_;
  int drawableWidth_;
  int drawableHeight_;
  PixelRect picture_;
  int fullscreenToggles_ = 0;
  std::vector<Pointer> pointers_;
  std::vector<TouchSlot> slots_;
  std::vector<int32_t> pressedKeys_;
  // Held keys that aim or fire, and the pads' stick, direction pad and triggers.
  uint32_t heldKeys_ = 0;
  Vector2 padStick_;
  uint32_t padDirections_ = 0;
  bool padFire_ = false;
  int padStickStep_ = 0;  // the stick's last push up or down on a panel (-1, 0, 1)
  std::vector<Pad> pads_;
  bool padsStarted_ = false;
  int pauseAsks_ = 0;
  int backAsks_ = 0;
  int padsLost_ = 0;
  ButtonFocus focus_;
  // The mouse in picture pixels; in relative motion not held to the picture.
  Vector2 mouse_;
  bool relative_ = false;
  CursorLockMode applied_ = CursorLockMode::None;
  bool appliedOnce_ = false;
  bool shown_ = true;
  bool quit_ = false;
};

}  // namespace engine
