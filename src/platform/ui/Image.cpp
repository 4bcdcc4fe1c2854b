/*
 * Holds the fill amount and cuts the drawn rectangle to it.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/runtime/SceneObject.h"
#include "platform/base/Log.h"

namespace engine {

void Image::SetFillAmount(float amount) {
  if (std::isnan(amount)) {
    Log::Warning("Image on '" + sceneObject().Name + "': fill amount NaN refused; keeping " +
                 std::to_string(fillAmount_));
    return;
  }
  fillAmount_ = Mathf::Clamp01(amount);
}

Rect Image::DrawnScreenRect() const {
  Rect r = ScreenRect();
  // Only the width changes, so the left edge stays: 200 pixels at 0.25 draws the left 50.
  if (Fill == FillMethod::Horizontal) r.width *= fillAmount_;
  return r;
}

}  // namespace engine
