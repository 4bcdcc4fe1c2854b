/*
 * Decides whether and where a graphic is drawn by searching up the object tree on each call, so a
 * move to another canvas needs no update here.
 */
#include "platform/ui/Graphic.h"

#include "platform/render/Screen.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

Canvas* Graphic::GetCanvas() const { return sceneObject().GetComponentInParent<Canvas>(); }

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

bool Graphic::IsDrawn() const {
  if (!IsActiveAndEnabled()) return false;
  const Canvas* canvas = GetCanvas();
  return canvas && canvas->IsDrawn();
}

Rect Graphic::ScreenRect() const {
  // The search includes this object, so its own RectTransform wins over one above it.
  if (const RectTransform* rt = sceneObject().GetComponentInParent<RectTransform>()) return rt->ScreenRect();
  if (const Canvas* canvas = GetCanvas()) return canvas->CanvasRect().Scaled(canvas->ScaleFactor());
  return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

}  // namespace engine
