/*
 * Scales the font size by its canvas's factor, or by 1 without a canvas.
 */
#include "platform/ui/TextLabel.h"

#include "platform/ui/Canvas.h"

namespace engine {

float TextLabel::ScreenFontSize() const {
  const Canvas* canvas = GetCanvas();
  return static_cast<float>(FontSize) * (canvas ? canvas->ScaleFactor() : 1.0f);
}

}  // namespace engine
