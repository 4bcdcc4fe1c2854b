#include "platform/ui/Button.h"

namespace engine {

bool Button::Click() {
  if (!Interactable || !IsActiveAndEnabled()) return false;
  OnClick.Raise();
  return true;
}

}  // namespace engine
