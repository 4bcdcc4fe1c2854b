/*
 * Picks a fixed hint from the last used device, the aim mode and the ride flag, and rechecks it
 * every tick, so the label follows a change of device.
 */
#include "content/ControlsHint.h"

namespace content {

const char* ControlsHint::TextFor(engine::InputDevice device, engine::AimMode mode) {
  switch (device) {
    case engine::InputDevice::Keys: return "Arrows or WASD aim, Space fires";
    case engine::InputDevice::Pad: return "Stick aims, trigger fires, A presses";
    // Leaves the switch because the mouse text also depends on the aim mode.
    case engine::InputDevice::Mouse: break;
  }
  return mode == engine::AimMode::Follow ? "Point to aim, hold to fire" : "Drag to aim, hold to fire";
}

const char* ControlsHint::RideTextFor(engine::InputDevice device) {
  switch (device) {
    case engine::InputDevice::Keys: return "Arrows or A/D: through the gaps";
    case engine::InputDevice::Pad: return "Stick or D-pad: through the gaps";
    case engine::InputDevice::Mouse: break;
  }
  return "Drag sideways through the gaps";
}

void ControlsHint::Show() {
  engine::TextLabel* label = Label.Get();
  if (!label) return;
  const engine::InputDevice device = engine::Controls::LastDevice();
  // The aim mode is read only outside the ride.
  const char* text = Ride ? RideTextFor(device) : TextFor(device, engine::Controls::AimMode());
  // Set only on a change: a steady tick allocates nothing.
  if (label->Text != text) label->Text = text;
}

}  // namespace content
