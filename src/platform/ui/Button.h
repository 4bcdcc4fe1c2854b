#pragma once
// A pressable interface element. Its area is its object's RectTransform; the input layer finds
// the button under a finger with UiHitTest and calls Click.
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"

namespace engine {

class Button : public Behaviour {
 public:
  // A button that is not interactable still covers what is under it, but a click does nothing.
  bool Interactable = true;
  HandlerList<> OnClick;

  // Raises OnClick when the button is enabled, its object active and it is interactable;
  // returns whether it did.
  bool Click();
};

}  // namespace engine
