#pragma once
// The start panel's line of controls help, for the device the player used last: the mouse (or a
// touch screen), the keys or a game pad, and the aim mode; in the ride, how to steer.
#include "platform/input/Controls.h"
#include "platform/runtime/Component.h"
#include "platform/ui/TextLabel.h"

namespace content {

class ControlsHint : public engine::Behaviour {
 public:
  engine::Ref<engine::TextLabel> Label;
  bool Ride = false;  // the ride's steering rather than the gun's aim and fire

  static const char* TextFor(engine::InputDevice device, engine::AimMode mode);
  static const char* RideTextFor(engine::InputDevice device);

  void OnCreate() override { Show(); }
  void Tick() override { Show(); }

 private:
  void Show();
};

}  // namespace content
