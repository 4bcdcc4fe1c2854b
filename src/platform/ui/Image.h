#pragma once
// A coloured, optionally textured rectangle of the interface. Filled horizontally it shows only
// its left FillAmount part: bar fills and cooldowns.
#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class FillMethod { None, Horizontal };

  // Null draws the colour alone.
  std::shared_ptr<const engine::Texture> Texture;
  FillMethod Fill = FillMethod::None;

  // Kept within [0, 1]; NaN is refused with a warning.
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  // The part that is drawn, in screen pixels (all of it unless filled).
  Rect DrawnScreenRect() const;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
