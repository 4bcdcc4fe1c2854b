/*
 * Works out the canvas scale from the current Screen on each call, so a resized screen takes
 * effect at once. Size divides the screen by that scale, and IsDrawn climbs the chain of parent
 * canvases.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/Screen.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Log.h"

namespace engine {

float Canvas::ScaleFactor() const {
  const float reference = ReferenceResolution.x;
  if (!std::isfinite(reference) || !(reference > 0.0f)) {
    if (!reportedBadReference_) {
      reportedBadReference_ = true;
      Log::Warning("Canvas on '" + sceneObject().Name + "': reference width " + std::to_string(reference) +
                   " is not positive; drawing at one canvas unit per pixel");
    }
    return 1.0f;
  }
  const float byWidth = static_cast<float>(Screen::Width()) / reference;
  // A screen wider than the layout's shape scales by height instead, so nothing is cut.
  const float referenceHeight = ReferenceResolution.y;
  if (!std::isfinite(referenceHeight) || !(referenceHeight > 0.0f)) return byWidth;
  // For 540 x 960, a 1920 x 1080 screen gives min(3.56, 1.125) = 1.125, a canvas about 1707 x 960
  // units.
  return std::min(byWidth, static_cast<float>(Screen::Height()) / referenceHeight);
}

Vector2 Canvas::Size() const {
  const float s = ScaleFactor();
  return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

Canvas* Canvas::ParentCanvas() const {
  // The search starts at the parent object because GetComponentInParent also looks at the object
  // it is called on and would find this canvas.
  const Transform* parent = transform().Parent();
  return parent ? parent->sceneObject().GetComponentInParent<Canvas>() : nullptr;
}

bool Canvas::IsDrawn() const {
  if (!IsActiveAndEnabled()) return false;
  for (const Canvas* c = ParentCanvas(); c; c = c->ParentCanvas()) {
    if (!c->IsEnabled()) return false;
  }
  return true;
}

}  // namespace engine
