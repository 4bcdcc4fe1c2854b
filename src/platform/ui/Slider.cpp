/*
 * Turns a value into a fill fraction and pushes it to the bar. Accepted changes, by value,
 * fraction or range, all end in SetValue, which clamps, stores, redraws and then notifies. Refused
 * input leaves value and range as they were.
 */
#include "platform/ui/Slider.h"

#include <cmath>
#include <string>

#include "platform/math/Mathf.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Log.h"

namespace engine {

// The comparison keeps an empty range from dividing by zero. With 20 .. 120, a value of 45 gives
// 25 / 100 = 0.25.
float Slider::NormalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::SetValue(float value) {
  if (std::isnan(value)) {
    Log::Warning("Slider on '" + sceneObject().Name + "': value NaN refused; keeping " + std::to_string(value_));
    return;
  }
  const float clamped = Mathf::Clamp(value, min_, max_);
  const bool changed = clamped != value_;
  value_ = clamped;
  UpdateVisuals();
  // Raised last, so a handler that reads Value() finds the new one.
  if (changed) OnValueChanged.Raise(value_);
}

void Slider::SetNormalizedValue(float fraction) {
  if (std::isnan(fraction)) {
    Log::Warning("Slider on '" + sceneObject().Name + "': fraction NaN refused; keeping " + std::to_string(value_));
    return;
  }
  SetValue(min_ + (max_ - min_) * Mathf::Clamp01(fraction));
}

void Slider::SetRange(float minValue, float maxValue) {
  if (!std::isfinite(minValue) || !std::isfinite(maxValue) || minValue > maxValue) {
    Log::Warning("Slider on '" + sceneObject().Name + "': range " + std::to_string(minValue) + " .. " +
                 std::to_string(maxValue) + " refused (need finite min <= max); keeping " + std::to_string(min_) +
                 " .. " + std::to_string(max_));
    return;
  }
  min_ = minValue;
  max_ = maxValue;
  // Keeps value_ in bounds: 80 under a new 0 .. 50 becomes 50 and is announced. An unchanged value
  // still needs the redraw, as its fraction depends on the range.
  SetValue(value_);
}

void Slider::OnCreate() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
  const float fraction = NormalizedValue();
  if (RectTransform* fill = FillRect.Get()) {
    fill->AnchorMin.x = 0.0f;
    fill->AnchorMax.x = fraction;
  }
  if (Image* image = FillImage.Get()) image->SetFillAmount(fraction);
}

}  // namespace engine
