#pragma once
// A health bar: a slider with an optional number and fill colour, easing to every new value over
// ChangeDur seconds of real time while its pop-up label shows the amount gained or lost.
#include "hud/PopUpLabel.h"
#include "platform/math/Curve.h"
#include "platform/math/Gradient.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

namespace game {

class HpBar : public engine::Behaviour {
 public:
  // Draws the bar; enabling it shows the bar.
  engine::Ref<engine::Canvas> Canvas;
  // When true, the fill's colour follows FillColor.
  bool ChangeColor = false;
  engine::Ref<engine::Image> FillImage;
  // Fill colour by health fraction, 0 = empty, 1 = full.
  engine::Gradient FillColor;
  engine::Ref<engine::Slider> Slider;
  engine::Ref<engine::TextLabel> NumberLabel;  // optional
  float ChangeDur = 0.5f;
  engine::Curve EaseCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  engine::Ref<PopUpLabel> DamagePopUp;

  void Fields(engine::FieldVisitor& v) override;

  // Sets up without animation or pop-up. A full health that is not positive, or a health that is
  // not finite, is refused with a warning.
  void Init(float maxHp, float curHp);
  // Eases to `hp` (kept within 0 and full) and pops up the difference from the last target.
  void ChangeHpTo(float hp);
  void SetState(bool active);
  // Draws `hp` at once: slider, number (truncated toward zero) and fill colour.
  void SetHpVisual(float hp);

  engine::Routine DoHpChange(float dur, float targetHp);

  // The last target, not the value on screen, and full health.
  float CurHp() const { return _curHp; }
  float MaxHp() const { return _maxHp; }

 private:
  float _curHp = 0.0f;
  float _maxHp = 1.0f;
  engine::RoutineHandle _changeCor;
};

}  // namespace game
