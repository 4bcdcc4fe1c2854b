#pragma once
// A signed number that pops up beside a health bar: it rises and fades in, holds, and fades out,
// green for a gain and red for a loss (or plain white), on real time so it plays while paused.
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Curve.h"
#include "platform/runtime/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace game {

class PopUpLabel : public engine::Behaviour {
 public:
  // Seconds of one pop-up, in three equal phases: rise and fade in, hold, fade out.
  float Duration = 1.5f;
  engine::Ref<engine::TextLabel> PopLabel;
  // How far the label rises, in its anchored units.
  float PopLabelHeight = 1.0f;
  // Shape of the rise and of each fade, read at 0 to 1.
  engine::Curve ExpCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;

  // Hides the label and puts it back at its base position.
  void Reset();
  // Pops up `number` rounded to a whole number (halves to even); nothing for one that rounds to 0
  // or while this component is not active and enabled.
  void PopUp(float number, bool white);
  // Pops up any text, fading in to `color` and out again.
  void PopUp(const std::string& text, engine::Color color);

  engine::Routine DoPopUp(float dur, engine::Color outCol, engine::Color inCol);

 private:
  engine::RectTransform* LabelRect() const;

  engine::RoutineHandle _popCor;
  engine::Color _clearColGreen;
  engine::Color _clearColRed;
};

}  // namespace game
