#include "platform/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/Letterbox.h"
#include "platform/render/Screen.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiHitTest.h"

namespace engine {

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
    SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
  } else {
    // No window to ask: the drawable keeps its density.
    drawableWidth = static_cast<int>(std::lround(static_cast<double>(windowWidth) * drawableWidth_ / windowWidth_));
    drawableHeight = static_cast<int>(std::lround(static_cast<double>(windowHeight) * drawableHeight_ / windowHeight_));
  }
  if (drawableWidth <= 0 || drawableHeight <= 0) return;
  SetSizes(windowWidth, windowHeight, drawableWidth, drawableHeight);
  Screen::SetSize(picture_.Width, picture_.Height);
  Screen::SetDpiScale(static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_));
}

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
  if (Button* button = UiHitTest::TopmostButton(position)) {
    p.button = button;
  } else {
    p.touch = true;
    Input::PressFinger(finger, position);
  }
  pointers_.push_back(p);
}

void SdlInput::Move(int finger, Vector2 position) {
  const Pointer* p = Find(finger);
  if (p && p->touch) Input::MoveFinger(finger, position);
}

void SdlInput::Release(int finger, Vector2 position) {
  Pointer* p = Find(finger);
  if (!p) return;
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

void SdlInput::CancelAll() {
  for (const Pointer& p : pointers_) {
    if (p.touch) Input::CancelFinger(p.finger);
  }
  pointers_.clear();
  for (TouchSlot& s : slots_) s.used = false;
}

int SdlInput::TouchFinger(const SDL_TouchFingerEvent& e, bool claim) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].used && slots_[i].device == e.touchId && slots_[i].finger == e.fingerId) {
      return kTouchFingerBase + static_cast<int>(i);
    }
  }
  if (!claim) return -1;
  auto free = std::find_if(slots_.begin(), slots_.end(), [](const TouchSlot& s) { return !s.used; });
  if (free == slots_.end()) free = slots_.insert(slots_.end(), TouchSlot{});
  *free = {e.touchId, e.fingerId, true};
  return kTouchFingerBase + static_cast<int>(free - slots_.begin());
}

void SdlInput::HandleWindow(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: Resized(e.data1, e.data2); break;
    case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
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

void SdlInput::SetShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  if (OnShownChanged) OnShownChanged(shown);
}

void SdlInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT: HandleWindow(event.window); break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_ESCAPE) Input::SetCursorLock(CursorLockMode::None);
      if (!event.key.repeat) pressedKeys_.push_back(event.key.keysym.sym);
      if (!event.key.repeat && IsFullscreenKey(event.key.keysym)) fullscreenToggles_ += 1;
      break;
    // Mouse events SDL makes up from touches are skipped: the fingers come as their own events.
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        Press(kMouseFinger, FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        Move(kMouseFinger, FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        Release(kMouseFinger, FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      }
      break;
    // Likewise touches made up from the mouse.
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      if (f.touchId == SDL_MOUSE_TOUCHID) break;
      const int finger = TouchFinger(f, event.type == SDL_FINGERDOWN);
      if (finger < 0) break;  // went down before we were listening
      const Vector2 position =
          ToPicture({f.x * static_cast<float>(drawableWidth_), (1.0f - f.y) * static_cast<float>(drawableHeight_)});
      if (event.type == SDL_FINGERDOWN) {
        Press(finger, position);
      } else if (event.type == SDL_FINGERMOTION) {
        Move(finger, position);
      } else {
        Release(finger, position);
        slots_[static_cast<size_t>(finger - kTouchFingerBase)].used = false;
      }
      break;
    }
    default: break;
  }
}

bool SdlInput::KeyPressed(SDL_Keycode key) const {
  return std::find(pressedKeys_.begin(), pressedKeys_.end(), key) != pressedKeys_.end();
}

bool SdlInput::IsFullscreenKey(const SDL_Keysym& key) {
  if (key.sym == SDLK_F11) return true;
  const bool alt = (key.mod & KMOD_ALT) != 0;
  return alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER);
}

bool SdlInput::FullscreenToggled() const { return fullscreenToggles_ % 2 == 1; }

void SdlInput::PumpEvents() {
  pressedKeys_.clear();
  fullscreenToggles_ = 0;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  ApplyCursorLock();
}

void SdlInput::ApplyCursorLock() {
  const CursorLockMode wanted = Input::CursorLock();
  if (appliedOnce_ && wanted == applied_) return;
  applied_ = wanted;
  appliedOnce_ = true;
  if (!window_) return;
  SDL_ShowCursor(wanted == CursorLockMode::Locked ? SDL_DISABLE : SDL_ENABLE);
  SDL_SetWindowGrab(window_, wanted == CursorLockMode::None ? SDL_FALSE : SDL_TRUE);
}

}  // namespace engine
