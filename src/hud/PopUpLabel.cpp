/*
 * Shows a short text that rises, holds and fades, using one routine for both PopUp overloads. The
 * number overload picks the text and a pair of colours, the text overload takes them from the
 * caller, and DoPopUp animates between the pair. A new pop-up stops the running one and starts
 * again from the base position.
 */
#include "hud/PopUpLabel.h"

#include "platform/runtime/Fields.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"

namespace game {

using engine::Color;
using engine::Vector2;

void PopUpLabel::OnCreate() {
  Reset();
  // Transparent but already tinted, so a numeric pop-up fades by alpha alone and keeps its hue
  // instead of blending from Color::Clear.
  _clearColGreen = Color(0.0f, 1.0f, 0.0f, 0.0f);
  _clearColRed = Color(1.0f, 0.0f, 0.0f, 0.0f);
}

engine::RectTransform* PopUpLabel::LabelRect() const {
  engine::TextLabel* label = PopLabel.Get();
  return label ? label->GetComponent<engine::RectTransform>() : nullptr;
}

void PopUpLabel::Reset() {
  if (engine::TextLabel* label = PopLabel.Get()) label->Color = Color::Clear;
  if (engine::RectTransform* rect = LabelRect()) rect->AnchoredPosition = Vector2::Zero();
}

void PopUpLabel::PopUp(float number, bool white) {
  if (!IsActiveAndEnabled()) return;
  const int n = engine::Mathf::RoundToInt(number);
  // Returns before the running routine is stopped, so a change too small to show leaves the
  // current pop-up playing.
  if (n == 0) return;
  StopRoutine(_popCor);
  // Only the plus sign is added by hand, as to_string writes the minus itself: 12.4 gives "+12"
  // and -3.6 gives "-4".
  if (engine::TextLabel* label = PopLabel.Get())
    label->Text = number > 0.0f ? "+" + std::to_string(n) : std::to_string(n);
  Color from, to;
  if (white) {
    from = Color::Clear;
    to = Color::White;
  } else if (number > 0.0f) {
    from = _clearColGreen;
    to = Color::Green;
  } else {
    from = _clearColRed;
    to = Color::Red;
  }
  _popCor = StartRoutine(DoPopUp(Duration, from, to));
}

void PopUpLabel::PopUp(const std::string& text, Color color) {
  if (engine::TextLabel* label = PopLabel.Get()) {
    label->Text = text;
    label->Color = color;
  }
  StopRoutine(_popCor);
  _popCor = StartRoutine(DoPopUp(Duration, Color::Clear, color));
}

engine::Routine PopUpLabel::DoPopUp(float dur, Color outCol, Color inCol) {
  // The default Duration of 1.5 gives three phases of 0.5 seconds.
  const float third = dur / 3.0f;
  // Rise and fade in.
  for (float t = 0.0f; t < third;) {
    t += engine::Time::UnscaledDeltaTime();
    const float b = ExpCurve.Evaluate(t / third);
    if (engine::TextLabel* label = PopLabel.Get()) label->Color = Color::Lerp(outCol, inCol, b);
    if (engine::RectTransform* rect = LabelRect()) {
      rect->AnchoredPosition = Vector2::Lerp(Vector2::Zero(), Vector2(0.0f, PopLabelHeight), b);
    }
    co_await engine::NextFrame{};
  }
  // Hold.
  for (float t = 0.0f; t < third;) {
    t += engine::Time::UnscaledDeltaTime();
    co_await engine::NextFrame{};
  }
  // Fade out where the rise left it.
  for (float t = 0.0f; t < third;) {
    t += engine::Time::UnscaledDeltaTime();
    const float b = ExpCurve.Evaluate(t / third);
    // Runs the same blend with its ends swapped and leaves the position alone.
    if (engine::TextLabel* label = PopLabel.Get()) label->Color = Color::Lerp(inCol, outCol, b);
    co_await engine::NextFrame{};
  }
}

void PopUpLabel::Fields(engine::FieldVisitor& v) {
  v.Reference("PopLabel", PopLabel, engine::kRequired);
  // LabelRect looks for the RectTransform on the label's own object. An unset label passes here
  // because the required reference above covers it.
  v.Rule(!PopLabel || PopLabel->GetComponent<engine::RectTransform>() != nullptr, "has no RectTransform");
}

}  // namespace game
