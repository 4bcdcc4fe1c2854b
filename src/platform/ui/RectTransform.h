#pragma once
// The layout of a UI object inside its parent's rectangle (the Canvas for a top-level one), the
// way the interface's scene data describes it. Anchors are fractions of the parent's rectangle:
// equal anchors pin a point, different anchors stretch the rectangle with the parent.
//
//   anchor box  = parent.min + parent.size * AnchorMin  ..  parent.min + parent.size * AnchorMax
//   size        = anchor box size + SizeDelta
//   pivot point = lerp(anchor box, Pivot) + AnchoredPosition
//   rectangle   = pivot point - size * Pivot  ..  + size
//
// Objects between this one and its parent rectangle that have no RectTransform are passed
// through. The object's Transform position, rotation and scale play no part in the layout.
#include "platform/math/Vector2.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 AnchoredPosition;
  Vector2 SizeDelta{100.0f, 100.0f};
  Vector2 AnchorMin{0.5f, 0.5f};
  Vector2 AnchorMax{0.5f, 0.5f};
  Vector2 Pivot{0.5f, 0.5f};

  // Its rectangle in canvas units, from the bottom-left of its Canvas. The object carrying the
  // Canvas covers the whole canvas, whatever its own fields say.
  Rect CanvasRect() const;
  // The same in screen pixels from the bottom-left of the Screen. With no Canvas above it, canvas
  // units are pixels and the parent rectangle is the whole Screen.
  Rect ScreenRect() const;
  // The nearest Canvas on this object or above it.
  Canvas* GetCanvas() const;

  // Stretches the rectangle over its whole parent (anchors 0..1, no size delta or offset).
  void StretchToParent();

  // The rectangle this one is laid out in, in canvas units.
  Rect ParentRect() const;
  // The layout sum alone, for a given parent rectangle.
  Rect RectIn(const Rect& parent) const;
};

}  // namespace engine
