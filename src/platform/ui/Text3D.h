#pragma once
// Text placed in the world by its object's transform (labels over objects, floating numbers),
// drawn facing along the object's forward. Animation clips drive its colour through ColorTarget.
#include <string>

#include "platform/animation/ColorTarget.h"
#include "platform/math/Color.h"
#include "platform/runtime/Component.h"
#include "platform/ui/TextAlignment.h"

namespace engine {

class Text3D : public Behaviour, public ColorTarget {
 public:
  std::string Text;
  engine::Color Color = engine::Color::White;
  // World units per font pixel: the height of a line is FontSize x CharacterSize x scale.
  float CharacterSize = 0.05f;
  int FontSize = 32;
  TextAlignment Alignment = TextAlignment::MiddleCenter;

  engine::Color GetColor() const override { return Color; }
  void SetColor(engine::Color color) override { Color = color; }

  // The height of one line of text in world units, the object's scale included.
  float LineHeight() const;
};

}  // namespace engine
