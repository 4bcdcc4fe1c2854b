/*
 * Turns SDL events into the finger, aim, fire and button calls the game reads. PumpEvents clears
 * the counts of the last pump, drains the queue through Handle, then settles the focus and the
 * cursor. Mouse and touch positions become picture pixels with y upward, and each press belongs
 * either to an interface button or to a game finger until it ends. Keys and pads work the focused
 * button while there are targets; otherwise they change held state, which UpdateControls adds up
 * into aim and fire.
 */
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/Letterbox.h"
#include "platform/render/Screen.h"
#include "platform/base/Log.h"
#include "platform/input/Controls.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiHitTest.h"

namespace engine {
namespace {

// The keys that aim or fire, as bits of the held set.
enum HeldKey : uint32_t { kLeft = 1, kRight = 2, kUp = 4, kDown = 8, kFire = 16 };

uint32_t HeldBit(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT:
    case SDLK_a: return kLeft;
    case SDLK_RIGHT:
    case SDLK_d: return kRight;
    case SDLK_UP:
    case SDLK_w: return kUp;
    case SDLK_DOWN:
    case SDLK_s: return kDown;
    case SDLK_SPACE: return kFire;
    default: return 0;
  }
}

// Opposite directions cancel out, and two at right angles give (1, 1), which is not scaled to unit
// length. The fire bit adds nothing.
Vector2 DirectionOf(uint32_t held) {
  Vector2 d;
  if (held & kLeft) d.x -= 1.0f;
  if (held & kRight) d.x += 1.0f;
  if (held & kUp) d.y += 1.0f;
  if (held & kDown) d.y -= 1.0f;
  return d;
}

// A stick's push below this much counts as none: sticks seldom rest exactly at zero.
constexpr float kStickDeadZone = 0.2f;
// A trigger pulled past this far fires.
constexpr float kTriggerPull = 0.35f;
// On a panel, a stick pushed past this far moves the focus once.
constexpr float kStickStep = 0.6f;

float StickAxis(Sint16 value) {
  const float v = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
  if (std::abs(v) < kStickDeadZone) return 0.0f;
  // What is left past the dead zone spans the whole range, so aiming starts gently.
  return (v - std::copysign(kStickDeadZone, v)) / (1.0f - kStickDeadZone);
}

}  // namespace

// The default sizes keep every divisor in FromWindow and Resized above zero when there is no
// window, or when the window reports no size yet.
SdlInput::SdlInput(SDL_Window* window)
    : window_(window),
      windowWidth_(Screen::kDefaultWidth),
      windowHeight_(Screen::kDefaultHeight),
      drawableWidth_(Screen::kDefaultWidth),
      drawableHeight_(Screen::kDefaultHeight),
      picture_(Letterbox::Fit(Screen::kDefaultWidth, Screen::kDefaultHeight)) {
  if (window_) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Resized(w, h);
  }
}

SdlInput::~SdlInput() {
  SetRelative(false);
  // Pads are closed before the subsystem they belong to is shut down, and that happens only if
  // StartPads had started it.
  for (const Pad& p : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(p.controller));
  if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInput::StartPads(std::string* error) {
  if (padsStarted_) return true;
  // Pads keep reporting while another window has the focus only if asked; the game pauses then
  // and wants to hear Start.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    if (error) *error = std::string("SdlInput: no game pads: ") + SDL_GetError();
    return false;
  }
  padsStarted_ = true;  // pads plugged in already come as added events
  return true;
}

// All four sizes are taken or none, so the window, the drawable and the picture fitted to it stay
// in step. Zero is refused because FromWindow divides by the window's sides.
void SdlInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  if (windowWidth <= 0 || windowHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0) {
    Log::Warning("SdlInput: refused window " + std::to_string(windowWidth) + " x " + std::to_string(windowHeight) +
                 ", drawable " + std::to_string(drawableWidth) + " x " + std::to_string(drawableHeight) +
                 " (every side must be positive); keeping window " + std::to_string(windowWidth_) + " x " +
                 std::to_string(windowHeight_) + ", drawable " + std::to_string(drawableWidth_) + " x " +
                 std::to_string(drawableHeight_));
    return;
  }
  windowWidth_ = windowWidth;
  windowHeight_ = windowHeight;
  drawableWidth_ = drawableWidth;
  drawableHeight_ = drawableHeight;
  picture_ = Letterbox::Fit(drawableWidth_, drawableHeight_);
}

// Window units count down from the top, drawable pixels here count up from the bottom. With an 800
// x 600 window on a 1600 x 1200 drawable, (100, 50) becomes (200, 1200 - 100 = 1100), and
// ToPicture then takes off the bars.
Vector2 SdlInput::FromWindow(float x, float y) const {
  const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  return ToPicture({x * sx, static_cast<float>(drawableHeight_) - y * sy});
}

Vector2 SdlInput::ToPicture(Vector2 drawable) const {
  // A finger on a bar holds to the picture's nearest edge.
  return {std::clamp(drawable.x - static_cast<float>(picture_.X), 0.0f, static_cast<float>(picture_.Width)),
          std::clamp(drawable.y - static_cast<float>(picture_.Y), 0.0f, static_cast<float>(picture_.Height))};
}

void SdlInput::Resized(int windowWidth, int windowHeight) {
  // A minimised window may report no size at all; the last real size stays.
  if (windowWidth <= 0 || windowHeight <= 0) return;
  int drawableWidth = 0, drawableHeight = 0;
  if (window_) {
    // On a dense display the drawable has more pixels than the window has units, so SDL is asked
    // for it separately.
    SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
  } else {
    // No window to ask: the drawable keeps its density.
    drawableWidth = static_cast<int>(std::lround(static_cast<double>(windowWidth) * drawableWidth_ / windowWidth_));
    drawableHeight = static_cast<int>(std::lround(static_cast<double>(windowHeight) * drawableHeight_ / windowHeight_));
  }
  if (drawableWidth <= 0 || drawableHeight <= 0) return;
  SetSizes(windowWidth, windowHeight, drawableWidth, drawableHeight);
  // The game is told the size of the picture, not of the drawable, so its screen matches the
  // coordinates ToPicture hands out. This must follow SetSizes, which refits the picture.
  Screen::SetSize(picture_.Width, picture_.Height);
  Screen::SetDpiScale(static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_));
}

// The result points into pointers_, so it is good only until an entry is added or erased.
SdlInput::Pointer* SdlInput::Find(int finger) {
  for (Pointer& p : pointers_) {
    if (p.finger == finger) return &p;
  }
  return nullptr;
}

void SdlInput::Press(int finger, Vector2 position) {
  // A second press with no release between (events lost to another window): end the first.
  if (Find(finger)) Release(finger, position);
  Pointer p;
  p.finger = finger;
  // The choice between button and game is made once, at the press: a finger that later slides onto
  // a button stays a game finger, and one that began on a button never reaches Input.
  if (Button* button = UiHitTest::TopmostButton(position)) {
    p.button = button;
  } else {
    p.touch = true;
    Input::PressFinger(finger, position);
  }
  pointers_.push_back(p);
}

// A mouse moving with no button down has no entry and is ignored here.
void SdlInput::Move(int finger, Vector2 position) {
  const Pointer* p = Find(finger);
  if (p && p->touch) Input::MoveFinger(finger, position);
}

void SdlInput::Release(int finger, Vector2 position) {
  Pointer* p = Find(finger);
  if (!p) return;
  // Copied because the erase below ends what p points at. The entry goes first, so the list no
  // longer holds this press while Click runs.
  const Pointer held = *p;
  pointers_.erase(pointers_.begin() + (p - pointers_.data()));
  if (held.touch) {
    Input::ReleaseFinger(finger);
    return;
  }
  // Clicked only when let go over the same button, still on top; Click checks it can be clicked.
  Button* pressed = held.button.Get();
  if (pressed && UiHitTest::TopmostButton(position) == pressed) pressed->Click();
}

// Game fingers are cancelled rather than released, and presses on buttons end without a click. A
// later release of the same finger or mouse button finds no entry and does nothing.
void SdlInput::CancelAll() {
  for (const Pointer& p : pointers_) {
    if (p.touch) Input::CancelFinger(p.finger);
  }
  pointers_.clear();
  for (TouchSlot& s : slots_) s.used = false;
  ReleaseKeysAndPads();
}

// A key still down physically stays let go until it is pressed afresh, since HandleKey never sets
// held bits from repeats.
void SdlInput::ReleaseKeysAndPads() {
  heldKeys_ = 0;
  padStick_ = {};
  padDirections_ = 0;
  padFire_ = false;
  padStickStep_ = 0;
  Controls::ReleaseHeld();
}

// Every change to the held state must be followed by this call to reach the game. Keys, direction
// pad and stick are simply added, so the right arrow with the stick fully right passes on an x of
// 2.
void SdlInput::UpdateControls() {
  Vector2 aim = DirectionOf(heldKeys_) + DirectionOf(padDirections_) + padStick_;
  Controls::SetAim(aim);
  Controls::SetFireHeld((heldKeys_ & kFire) != 0 || padFire_);
}

void SdlInput::StepFocus(int step) { focus_.Move(step); }

void SdlInput::HandleKey(const SDL_Event& event) {
  const SDL_Keysym& key = event.key.keysym;
  // Releases are handled before anything else, panel or not, so a key pressed in play cannot stay
  // held because a panel came up meanwhile.
  if (event.type == SDL_KEYUP) {
    if (const uint32_t bit = HeldBit(key.sym)) {
      heldKeys_ &= ~bit;
      UpdateControls();
    }
    return;
  }
  Controls::SetLastDevice(InputDevice::Keys);
  if (key.sym == SDLK_ESCAPE) Input::SetCursorLock(CursorLockMode::None);
  if (event.key.repeat) {
    // A held arrow on a panel walks on through the buttons.
    if (ButtonFocus::HasTargets() && key.sym != SDLK_SPACE && HeldBit(key.sym)) {
      StepFocus((HeldBit(key.sym) & (kUp | kLeft)) ? -1 : 1);
    }
    return;
  }
  // Repeats have returned by now, so KeyPressed reports a key once per real press.
  pressedKeys_.push_back(key.sym);
  // Tested before the panel's keys, so that Alt+Enter does not also press the focused button.
  if (IsFullscreenKey(key)) {
    fullscreenToggles_ += 1;
    return;
  }
  if (key.sym == SDLK_ESCAPE) {
    pauseAsks_ += 1;
    return;
  }
  if (ButtonFocus::HasTargets()) {
    // A panel is up: the keys work its buttons, and nothing aims or fires.
    const bool back = (key.mod & KMOD_SHIFT) != 0;
    if (key.sym == SDLK_TAB) StepFocus(back ? -1 : 1);
    if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER || key.sym == SDLK_SPACE) focus_.Press();
    // Space yields only the fire bit, which neither mask holds, so it presses without moving the
    // focus.
    const uint32_t bit = HeldBit(key.sym);
    if (bit & (kUp | kLeft)) StepFocus(-1);
    if (bit & (kDown | kRight)) StepFocus(1);
    return;
  }
  if (const uint32_t bit = HeldBit(key.sym)) {
    heldKeys_ |= bit;
    UpdateControls();
  }
}

void SdlInput::HandlePad(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      if (!padsStarted_) return;
      // In an added event, which is a device index; in a removed event it is the instance id. The
      // id is looked up here so that removal can find the pad.
      SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which);
      if (!c) {
        Log::Warning(std::string("SdlInput: a game pad could not be opened: ") + SDL_GetError());
        return;
      }
      const int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      for (const Pad& p : pads_) {
        if (p.instance == instance) {
          SDL_GameControllerClose(c);  // already ours: SDL opens the same pad twice
          return;
        }
      }
      pads_.push_back({instance, c});
      const char* name = SDL_GameControllerName(c);
      Log::Info(std::string("SdlInput: game pad \"") + (name ? name : "unnamed") + "\" plugged in");
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto gone =
          std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == event.cdevice.which; });
      if (gone == pads_.end()) return;
      SDL_GameControllerClose(static_cast<SDL_GameController*>(gone->controller));
      pads_.erase(gone);
      // What the pad held is let go; a pad pulled out mid-run pauses it (PadLost).
      padStick_ = {};
      // Held state is shared by all pads rather than kept for each, so whatever any of them held
      // is let go.
      padDirections_ = 0;
      padFire_ = false;
      UpdateControls();
      padsLost_ += 1;
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto axis = static_cast<SDL_GameControllerAxis>(event.caxis.axis);
      const float v = StickAxis(event.caxis.value);
      if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT || axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
        // Uses the raw value, not v, whose dead zone would shift the threshold: 0.35 of 32767 is
        // about 11468.5, so 11469 counts as pulled and 11468 does not.
        const bool pulled = static_cast<float>(event.caxis.value) / 32767.0f > kTriggerPull;
        if (pulled) Controls::SetLastDevice(InputDevice::Pad);
        // While a panel is up the old value stays; PumpEvents clears it once the queue is empty.
        if (!ButtonFocus::HasTargets()) padFire_ = pulled;
        UpdateControls();
        return;
      }
      // A stick resting inside the dead zone sends events too, and those must not take over as the
      // last device used.
      if (v != 0.0f) Controls::SetLastDevice(InputDevice::Pad);
      // Either stick aims. Both write the same padStick_, so on each axis the latest event counts.
      const bool across = axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_RIGHTX;
      const bool upDown = axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY;
      if (!across && !upDown) return;
      if (ButtonFocus::HasTargets()) {
        if (!upDown) return;
        // Down is positive and steps to the next button. As v has the dead zone taken out, 0.6
        // here is about 0.2 + 0.6 * 0.8 = 0.68 of full travel.
        const int step = v > kStickStep ? 1 : v < -kStickStep ? -1 : 0;
        // Moves only when the step changes: readings of 0.7 then 0.9 move the focus once, and the
        // stick must drop back to 0.6 or less, or swing to the other side, before it moves again.
        if (step != 0 && step != padStickStep_) StepFocus(step);
        padStickStep_ = step;
        return;
      }
      // SDL's sticks read down as positive; the game's aim is up positive.
      if (across) padStick_.x = v;
      if (upDown) padStick_.y = -v;
      UpdateControls();
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      if (down) Controls::SetLastDevice(InputDevice::Pad);
      const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
      uint32_t bit = 0;
      if (button == SDL_CONTROLLER_BUTTON_DPAD_LEFT) bit = kLeft;
      if (button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) bit = kRight;
      if (button == SDL_CONTROLLER_BUTTON_DPAD_UP) bit = kUp;
      if (button == SDL_CONTROLLER_BUTTON_DPAD_DOWN) bit = kDown;
      // As with keys, a release is taken even under a panel. For a button that is no direction,
      // bit is 0 and nothing is cleared.
      if (!down) {
        padDirections_ &= ~bit;
        UpdateControls();
        return;
      }
      // Start, B and Back are counted whether or not a panel is up.
      if (button == SDL_CONTROLLER_BUTTON_START) pauseAsks_ += 1;
      if (button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_BACK) backAsks_ += 1;
      if (ButtonFocus::HasTargets()) {
        if (button == SDL_CONTROLLER_BUTTON_A) focus_.Press();
        if (bit & (kUp | kLeft)) StepFocus(-1);
        if (bit & (kDown | kRight)) StepFocus(1);
        return;
      }
      padDirections_ |= bit;
      UpdateControls();
      return;
    }
    default: return;
  }
}

// Maps SDL's 64-bit device and finger ids to a small number, the base plus a slot index, that
// stays the same while the finger is down. Two fingers take slots 0 and 1; when the first lifts,
// the next to land gets slot 0. Without claim an unknown finger gives -1.
int SdlInput::TouchFinger(int64_t device, int64_t finger, bool claim) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].used && slots_[i].device == device && slots_[i].finger == finger) {
      return kTouchFingerBase + static_cast<int>(i);
    }
  }
  if (!claim) return -1;
  auto free = std::find_if(slots_.begin(), slots_.end(), [](const TouchSlot& s) { return !s.used; });
  // insert may move the whole vector, so the iterator it returns replaces the old one.
  if (free == slots_.end()) free = slots_.insert(slots_.end(), TouchSlot{});
  *free = {device, finger, true};
  return kTouchFingerBase + static_cast<int>(free - slots_.begin());
}

void SdlInput::HandleWindow(const SDL_Event& event) {
  const SDL_WindowEvent& e = event.window;
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: Resized(e.data1, e.data2); break;
    case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The releases may go to another window from here on, so everything held is ended now.
      CancelAll();
      SetShown(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: SetShown(false); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED: SetShown(true); break;
    default: break;
  }
}

// Several window events can tell of one change, such as lost focus and then minimising; the
// callback runs only when the state flips. It is stored first, so a nested call with the same
// value stops at the test above.
void SdlInput::SetShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  if (OnShownChanged) OnShownChanged(shown);
}

void SdlInput::MouseMoved(const SDL_Event& event) {
  const SDL_MouseMotionEvent& m = event.motion;
  if (relative_) {
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    // Relative motion adds up without limit, so a drag can run on past the picture's edge. On a
    // drawable twice the window's size, a motion of (5, 3) adds (10, -6), as y is flipped.
    mouse_ = mouse_ + Vector2{static_cast<float>(m.xrel) * sx, -static_cast<float>(m.yrel) * sy};
  } else {
    mouse_ = FromWindow(static_cast<float>(m.x), static_cast<float>(m.y));
  }
  if (m.xrel != 0 || m.yrel != 0) Controls::SetLastDevice(InputDevice::Mouse);
  // Only the pointer is clamped to the picture; mouse_ itself keeps its full value for the drag
  // passed to Move below.
  Controls::SetPointer({std::clamp(mouse_.x, 0.0f, static_cast<float>(picture_.Width)),
                        std::clamp(mouse_.y, 0.0f, static_cast<float>(picture_.Height))});
  Move(kMouseFinger, mouse_);
}

void SdlInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT: HandleWindow(event); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event); break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: HandlePad(event); break;
    // Mouse events SDL makes up from touches are skipped: the fingers come as their own events.
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        Controls::SetLastDevice(InputDevice::Mouse);
        // Pointing with the mouse takes over from keys and pads, so their focus and its
        // brightening go.
        focus_.Clear();
        // In relative mode the event's position does not follow the motion, so the position added
        // up in mouse_ is used instead.
        if (!relative_) mouse_ = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        Press(kMouseFinger, mouse_);
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) MouseMoved(event);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        if (!relative_) mouse_ = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        Release(kMouseFinger, mouse_);
      }
      break;
    // Likewise touches made up from the mouse.
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      if (f.touchId == SDL_MOUSE_TOUCHID) break;
      // Only a finger going down may claim a slot; motion and release must find one already taken.
      const int finger = TouchFinger(f.touchId, f.fingerId, event.type == SDL_FINGERDOWN);
      if (finger < 0) break;  // went down before we were listening
      // SDL gives touch positions as fractions of the window from its top left corner. On a
      // drawable 1000 pixels high, a y of 0.25 becomes 750 from the bottom.
      const Vector2 position =
          ToPicture({f.x * static_cast<float>(drawableWidth_), (1.0f - f.y) * static_cast<float>(drawableHeight_)});
      if (event.type == SDL_FINGERDOWN) {
        Controls::SetLastDevice(InputDevice::Mouse);
        Press(finger, position);
      } else if (event.type == SDL_FINGERMOTION) {
        Move(finger, position);
      } else {
        Release(finger, position);
        // The slot is freed after Release, which still needs the number to find the press.
        slots_[static_cast<size_t>(finger - kTouchFingerBase)].used = false;
      }
      break;
    }
    default: break;
  }
}

bool SdlInput::KeyPressed(int32_t key) const {
  return std::find(pressedKeys_.begin(), pressedKeys_.end(), key) != pressedKeys_.end();
}

// The codes for F1 to F12 run in sequence, so 5 gives SDLK_F1 + 4, which is F5. SDL's codes for
// F13 and up do not follow on, hence the limit.
bool SdlInput::FunctionKeyPressed(int number) const {
  if (number < 1 || number > 12) return false;
  return KeyPressed(SDLK_F1 + (number - 1));
}

bool SdlInput::IsFullscreenKey(const SDL_Keysym& key) {
  if (key.sym == SDLK_F11) return true;
  const bool alt = (key.mod & KMOD_ALT) != 0;
  return alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER);
}

// Two presses in one pump cancel out, and three count as one.
bool SdlInput::FullscreenToggled() const { return fullscreenToggles_ % 2 == 1; }

void SdlInput::PumpEvents() {
  // Cleared here rather than after the events, so the answers stay readable until the next pump.
  pressedKeys_.clear();
  fullscreenToggles_ = 0;
  pauseAsks_ = 0;
  backAsks_ = 0;
  padsLost_ = 0;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  // Runs after the events, since a click among them may have closed a panel or greyed the focused
  // button.
  focus_.Refresh();
  // A panel that came up takes the keys: what they held in play is let go.
  if ((heldKeys_ != 0 || padDirections_ != 0 || padFire_ || padStick_ != Vector2{}) && ButtonFocus::HasTargets()) {
    heldKeys_ = 0;
    padDirections_ = 0;
    padFire_ = false;
    padStick_ = {};
    UpdateControls();
  }
  // Comes last so that an Escape handled in this pump frees the cursor at once.
  ApplyCursorLock();
}

void SdlInput::ApplyCursorLock() {
  const CursorLockMode wanted = Input::CursorLock();
  // The first call goes through whatever applied_ holds, because the window has not been set to
  // match it yet.
  if (appliedOnce_ && wanted == applied_) return;
  applied_ = wanted;
  appliedOnce_ = true;
  if (!window_) return;
  // The cursor is hidden only when locked, but the window keeps hold of it in every mode except
  // None.
  SDL_ShowCursor(wanted == CursorLockMode::Locked ? SDL_DISABLE : SDL_ENABLE);
  SDL_SetWindowGrab(window_, wanted == CursorLockMode::None ? SDL_FALSE : SDL_TRUE);
  // Dragging in a locked window moves by relative motion, with no edge to run into; following
  // the pointer needs where it really is.
  SetRelative(wanted == CursorLockMode::Locked && Controls::AimMode() == AimMode::Drag);
}

void SdlInput::SetRelative(bool relative) {
  if (!window_ || relative == relative_) return;
  relative_ = relative;
  if (!relative) {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    return;
  }
  // Warping keeps relative motion working where the desktop offers no raw motion (Xvfb).
  SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "1");
  // If SDL refuses, the flag goes back to false and MouseMoved keeps working from absolute
  // positions.
  if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) relative_ = false;
}

}  // namespace engine
