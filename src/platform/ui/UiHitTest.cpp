/*
 * Answers a touch by walking the draw order backwards, canvases first and then the buttons in
 * each, and stopping at the first enabled one whose rectangle holds the point. The overload
 * without a scene supplies the current world's active scene.
 */
#include "platform/ui/UiHitTest.h"

#include <vector>

#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawOrder.h"

namespace engine {

Button* UiHitTest::TopmostButton(const Scene& scene, Vector2 screenPoint) {
  // Reused between calls, so steady input allocates nothing.
  static std::vector<Canvas*> canvases;
  static std::vector<Button*> buttons;
  canvases.clear();
  UiDrawOrder::Canvases(scene, canvases);
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    // InCanvas appends, so without this the buttons of the canvas above would be tested again.
    buttons.clear();
    UiDrawOrder::InCanvas(**c, buttons);
    for (auto b = buttons.rbegin(); b != buttons.rend(); ++b) {
      Button* button = *b;
      if (!button->IsEnabled()) continue;
      const RectTransform* rect = button->GetComponent<RectTransform>();
      if (rect && rect->ScreenRect().Contains(screenPoint)) return button;
    }
  }
  return nullptr;
}

Button* UiHitTest::TopmostButton(Vector2 screenPoint) {
  World* world = World::TryCurrent();
  return world ? TopmostButton(world->ActiveScene(), screenPoint) : nullptr;
}

}  // namespace engine
