#pragma once
// The keyboard's and game pads' side of the game's input, beside the touches: a held aim (arrows,
// WASD, a stick) as a direction in [-1, 1] on each axis, a held fire (Space, a trigger), where the
// pointer rests when no button is held (for aiming by following it), the device used last (for the
// controls help), and how aiming is tuned (sensitivity, drag or follow). Devices set the held
// state between frames; the gun reads it in its tick.
#include "platform/math/Vector2.h"

namespace engine {

enum class InputDevice { Mouse, Keys, Pad };

// Drag turns the gun by the finger's movement while it is held (the touch screen's way); Follow
// points it where the pointer is, held or not.
enum class AimMode { Drag, Follow };

class Controls {
 public:
  static constexpr float kMinSensitivity = 0.25f;
  static constexpr float kMaxSensitivity = 3.0f;

  // The held aim direction, each axis in [-1, 1] (x to the right, y up); zero when nothing aims.
  static Vector2 Aim();
  // Components outside [-1, 1] are clamped; NaN counts as 0.
  static void SetAim(Vector2 aim);
  static bool FireHeld();
  static void SetFireHeld(bool held);

  // The pointer's last place in picture pixels from the bottom-left, and whether there is one
  // (a mouse has moved over the picture since the world began).
  static bool HasPointer();
  static Vector2 Pointer();
  static void SetPointer(Vector2 position);

  static InputDevice LastDevice();
  static void SetLastDevice(InputDevice device);

  // A factor on every way of turning the gun, kept within [kMinSensitivity, kMaxSensitivity];
  // NaN is refused and the factor kept.
  static float Sensitivity();
  static void SetSensitivity(float sensitivity);
  static engine::AimMode AimMode();
  static void SetAimMode(engine::AimMode mode);

  // Lets go of the held aim and fire (the window lost the focus, a pad was pulled out).
  static void ReleaseHeld();

 private:
  struct WorldHooks;  // a new world starts with nothing held and the default tuning
  static void Reset();
};

}  // namespace engine
