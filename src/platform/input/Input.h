#pragma once
// Touch input as the game reads it: the list of touches for this frame, each with a finger id, a
// phase and a screen position in pixels from the bottom-left. Devices (the mouse, touch screens)
// and tests feed finger presses, moves and releases in between frames; the frame's input step
// turns them into this frame's list.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;
  Vector2 deltaPosition;  // since the previous frame's touch of this finger
};

enum class CursorLockMode { None, Locked, Confined };

class Input {
 public:
  // This frame's touches, in the order the fingers went down.
  static std::span<const Touch> Touches();
  static int TouchCount() { return static_cast<int>(Touches().size()); }
  static const Touch& GetTouch(int index) { return Touches()[static_cast<size_t>(index)]; }

  // With multi-touch off only the first finger down is reported.
  static bool MultiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  static CursorLockMode CursorLock();
  static void SetCursorLock(CursorLockMode mode);

  // Fed by devices and tests between frames.
  static void PressFinger(int fingerId, Vector2 position);
  static void MoveFinger(int fingerId, Vector2 position);
  static void ReleaseFinger(int fingerId);
  static void CancelFinger(int fingerId);
  static bool IsFingerDown(int fingerId);
  // Whether this frame's input step has run (false in a device pump before it, true in ticks).
  static bool InputStepDone();

 private:
  struct WorldHooks;         // hands the two calls below to the world
  static void BeginFrame();  // the frame's input step
  static void Reset();
};

}  // namespace engine
