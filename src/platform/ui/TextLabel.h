#pragma once
// A line (or lines, split at '\n') of interface text in its rectangle.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAlignment.h"

namespace engine {

class TextLabel : public Graphic {
 public:
  std::string Text;
  int FontSize = 28;  // in canvas units
  TextAlignment Alignment = TextAlignment::MiddleCenter;

  // The font size in screen pixels under its canvas's scale.
  float ScreenFontSize() const;
};

}  // namespace engine
