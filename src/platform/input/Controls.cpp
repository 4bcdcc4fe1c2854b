/*
 * Holds one shared input state that the setters write and the getters read. Values are cleaned on
 * the way in, so readers need no checks of their own for aim or sensitivity. Changes to the held
 * aim or fire are also passed to InputRecording, always as a pair.
 */
#include "platform/input/Controls.h"

#include <algorithm>
#include <cmath>

#include <string>

#include "platform/base/Log.h"
#include "platform/input/InputRecording.h"
#include "platform/runtime/World.h"

namespace engine {
namespace {

struct ControlsState {
  Vector2 aim;
  bool fire = false;
  bool hasPointer = false;
  Vector2 pointer;
  InputDevice last = InputDevice::Mouse;
  float sensitivity = 1.0f;
  AimMode mode = AimMode::Drag;
};

// Built on first use, so it is ready however early a caller comes.
ControlsState& controlsState() {
  static ControlsState s;
  return s;
}

// NaN is caught first because clamp would let it through: its comparisons with NaN are all false.
float AxisValue(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

}  // namespace

struct Controls::WorldHooks {
  // Registers Reset during static initialisation; as a nested type it can reach that private
  // method.
  static inline const World::HookRegistrar registrar{&Controls::Reset, nullptr};
};

Vector2 Controls::Aim() { return controlsState().aim; }
void Controls::SetAim(Vector2 aim) {
  const Vector2 kept{AxisValue(aim.x), AxisValue(aim.y)};
  // Compared after clamping, so going from (1, 0) to (2, 0) is no change and nothing is noted.
  if (kept == controlsState().aim) return;
  controlsState().aim = kept;
  InputRecording::NoteHold(controlsState().aim, controlsState().fire);
}
bool Controls::FireHeld() { return controlsState().fire; }
void Controls::SetFireHeld(bool held) {
  if (held == controlsState().fire) return;
  controlsState().fire = held;
  InputRecording::NoteHold(controlsState().aim, controlsState().fire);
}

bool Controls::HasPointer() { return controlsState().hasPointer; }
Vector2 Controls::Pointer() { return controlsState().pointer; }
void Controls::SetPointer(Vector2 position) {
  controlsState().pointer = position;
  controlsState().hasPointer = true;
}

InputDevice Controls::LastDevice() { return controlsState().last; }
void Controls::SetLastDevice(InputDevice device) { controlsState().last = device; }

float Controls::Sensitivity() { return controlsState().sensitivity; }
void Controls::SetSensitivity(float sensitivity) {
  // Refused rather than replaced, so the last good factor stays in use; infinities are clamped to
  // the limits.
  if (std::isnan(sensitivity)) {
    Log::Warning("Controls: aim sensitivity NaN refused; keeping " + std::to_string(controlsState().sensitivity));
    return;
  }
  controlsState().sensitivity = std::clamp(sensitivity, kMinSensitivity, kMaxSensitivity);
}
engine::AimMode Controls::AimMode() { return controlsState().mode; }
void Controls::SetAimMode(engine::AimMode mode) { controlsState().mode = mode; }

// Goes through the setters so that letting go is noted for the recording too.
void Controls::ReleaseHeld() {
  SetAim({});
  SetFireHeld(false);
}

// Writes the defaults directly, so unlike ReleaseHeld it notes nothing, and it also forgets the
// pointer, device and tuning.
void Controls::Reset() { controlsState() = ControlsState{}; }

}  // namespace engine
