#pragma once
// A horizontal bar showing a value between MinValue and MaxValue (0 and 1 unless set), filled
// from the left: health bars, progress rows. Setting the value keeps it in range and redraws the
// fill: FillRect's right anchor moves to the value's fraction and FillImage's fill amount follows.
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Slider : public Behaviour {
 public:
  Ref<RectTransform> FillRect;  // optional
  Ref<Image> FillImage;         // optional
  // Raised with the new value when SetValue changes it.
  HandlerList<float> OnValueChanged;

  float Value() const { return value_; }
  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  // (Value - MinValue) / (MaxValue - MinValue); 0 for an empty range.
  float NormalizedValue() const;

  // Clamped to the range. NaN is refused with a warning and the value kept.
  void SetValue(float value);
  void SetNormalizedValue(float fraction);
  // A range that is not finite with min <= max is refused with a warning. The value is clamped
  // into the new range.
  void SetRange(float minValue, float maxValue);

  void OnCreate() override;

 private:
  void UpdateVisuals();

  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
};

}  // namespace engine
