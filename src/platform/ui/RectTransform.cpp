/*
 * Resolves a layout by recursion up the tree: ScreenRect scales CanvasRect, which asks ParentRect
 * for the enclosing rectangle, which calls CanvasRect on the nearest RectTransform above. A Canvas
 * or the top of the tree ends the climb. Nothing is cached, so a changed field shows in the next
 * call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/render/Screen.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

// In a 540 x 960 parent at the origin, with default anchors, pivot and size and an offset of (0,
// 100), the pivot point is (270, 580) and the corner (220, 530).
Rect RectTransform::RectIn(const Rect& parent) const {
  const Vector2 anchorLo = parent.Min() + Vector2::Scale(parent.Size(), AnchorMin);
  const Vector2 anchorHi = parent.Min() + Vector2::Scale(parent.Size(), AnchorMax);
  const Vector2 size = (anchorHi - anchorLo) + SizeDelta;
  // Not Vector2::Lerp: that clamps, and a pivot outside 0..1 is legitimate.
  const Vector2 pivotAnchor = anchorLo + Vector2::Scale(anchorHi - anchorLo, Pivot);
  const Vector2 pivotPoint = pivotAnchor + AnchoredPosition;
  const Vector2 min = pivotPoint - Vector2::Scale(size, Pivot);
  return {min.x, min.y, size.x, size.y};
}

Rect RectTransform::ParentRect() const {
  for (const Transform* t = transform().Parent(); t; t = t->Parent()) {
    const SceneObject& o = t->sceneObject();
    if (const Canvas* canvas = o.GetComponent<Canvas>()) return canvas->CanvasRect();
    if (const RectTransform* rt = o.GetComponent<RectTransform>()) return rt->CanvasRect();
  }
  return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Rect RectTransform::CanvasRect() const {
  if (const Canvas* canvas = GetComponent<Canvas>()) return canvas->CanvasRect();
  return RectIn(ParentRect());
}

Rect RectTransform::ScreenRect() const {
  const Canvas* canvas = GetCanvas();
  return CanvasRect().Scaled(canvas ? canvas->ScaleFactor() : 1.0f);
}

Canvas* RectTransform::GetCanvas() const { return sceneObject().GetComponentInParent<Canvas>(); }

void RectTransform::StretchToParent() {
  AnchorMin = Vector2::Zero();
  AnchorMax = Vector2::One();
  SizeDelta = Vector2::Zero();
  AnchoredPosition = Vector2::Zero();
}

}  // namespace engine
