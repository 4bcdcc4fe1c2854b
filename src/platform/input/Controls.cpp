#include "platform/input/Controls.h"

#include <algorithm>
#include <cmath>

#include <string>

#include "platform/base/Log.h"
#include "platform/input/InputRecording.h"
#include "platform/runtime/World.h"

namespace engine {
namespace {

struct State {
  Vector2 aim;
  bool fire = false;
  bool hasPointer = false;
  Vector2 pointer;
  InputDevice last = InputDevice::Mouse;
  float sensitivity = 1.0f;
  AimMode mode = AimMode::Drag;
};

State& state() {
  static State s;
  return s;
}

float AxisValue(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

}  // namespace

struct Controls::WorldHooks {
  static inline const World::HookRegistrar registrar{&Controls::Reset, nullptr};
};

Vector2 Controls::Aim() { return state().aim; }
void Controls::SetAim(Vector2 aim) {
  const Vector2 kept{AxisValue(aim.x), AxisValue(aim.y)};
  if (kept == state().aim) return;
  state().aim = kept;
  InputRecording::NoteHold(state().aim, state().fire);
}
bool Controls::FireHeld() { return state().fire; }
void Controls::SetFireHeld(bool held) {
  if (held == state().fire) return;
  state().fire = held;
  InputRecording::NoteHold(state().aim, state().fire);
}

bool Controls::HasPointer() { return state().hasPointer; }
Vector2 Controls::Pointer() { return state().pointer; }
void Controls::SetPointer(Vector2 position) {
  state().pointer = position;
  state().hasPointer = true;
}

InputDevice Controls::LastDevice() { return state().last; }
void Controls::SetLastDevice(InputDevice device) { state().last = device; }

float Controls::Sensitivity() { return state().sensitivity; }
void Controls::SetSensitivity(float sensitivity) {
  if (std::isnan(sensitivity)) {
    Log::Warning("Controls: aim sensitivity NaN refused; keeping " + std::to_string(state().sensitivity));
    return;
  }
  state().sensitivity = std::clamp(sensitivity, kMinSensitivity, kMaxSensitivity);
}
engine::AimMode Controls::AimMode() { return state().mode; }
void Controls::SetAimMode(engine::AimMode mode) { state().mode = mode; }

void Controls::ReleaseHeld() {
  SetAim({});
  SetFireHeld(false);
}

void Controls::Reset() { state() = State{}; }

}  // namespace engine
