#pragma once
// Finds what a finger is on: the topmost button under a screen point, for the input layer.
#include "platform/math/Vector2.h"

namespace engine {

class Button;
class Scene;

class UiHitTest {
 public:
  // The topmost button (see UiDrawOrder) whose rectangle holds `screenPoint` (pixels from the
  // bottom-left of the Screen), among enabled buttons on active objects in drawn canvases; null
  // when there is none. A button that is not interactable still counts: it covers what is under
  // it, and clicking it does nothing.
  static Button* TopmostButton(const Scene& scene, Vector2 screenPoint);
  // The same in the active scene of the current world.
  static Button* TopmostButton(Vector2 screenPoint);
};

}  // namespace engine
