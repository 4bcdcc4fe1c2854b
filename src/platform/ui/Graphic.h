#pragma once
// The base of everything the interface draws (images, text labels): a colour, and the rules for
// whether and where it is drawn. Enabled means drawn, while its object is active and its Canvas
// is drawn. Animation clips drive its colour through ColorTarget.
#include "platform/animation/ColorTarget.h"
#include "platform/math/Color.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour, public ColorTarget {
 public:
  engine::Color Color = engine::Color::White;

  engine::Color GetColor() const override { return Color; }
  void SetColor(engine::Color color) override { Color = color; }

  // The nearest Canvas on this object or above it; null for a graphic outside any canvas.
  Canvas* GetCanvas() const;
  // The RectTransform on this object, if any.
  RectTransform* GetRectTransform() const;
  bool IsDrawn() const;
  // Where it is drawn, in screen pixels: its RectTransform's rectangle, or that of the nearest one
  // above it when it has none (a graphic then fills its parent).
  Rect ScreenRect() const;
};

}  // namespace engine
