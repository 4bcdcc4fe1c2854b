/*
 * Drives a slider, a number and an optional fill colour from one health value. Init sets the value
 * outright, while ChangeHpTo starts a routine that eases to it and has the pop-up show the
 * difference. Both stop the running routine first, so one easing at a time writes to the bar. The
 * stored health is the target of the last easing, which can be ahead of what is drawn.
 */
#include "hud/HpBar.h"

#include <cmath>
#include <string>

#include "platform/runtime/Fields.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"
#include "platform/base/Log.h"

namespace game {
namespace {

// The whole number a health shows: truncated toward zero, so -0.5 reads 0 and never "-0".
std::string WholeNumber(float hp) {
  const double t = std::trunc(static_cast<double>(hp));
  // A long long ends near 9.22e18 and converting a double beyond that is undefined, so larger
  // magnitudes are pinned first.
  if (t >= 9.2e18) return std::to_string(static_cast<long long>(9.2e18));
  if (t <= -9.2e18) return std::to_string(static_cast<long long>(-9.2e18));
  return std::to_string(static_cast<long long>(t));
}

}  // namespace

void HpBar::Init(float maxHp, float curHp) {
  if (!std::isfinite(maxHp) || !(maxHp > 0.0f) || !std::isfinite(curHp)) {
    engine::Log::Warning("HpBar on '" + sceneObject().Name + "': Init(" + std::to_string(maxHp) + ", " +
                         std::to_string(curHp) +
                         ") refused (need a positive full health and a finite health); keeping " +
                         std::to_string(_curHp) + " of " + std::to_string(_maxHp));
    return;
  }
  // A change still easing towards an old target would overwrite the set-up value.
  StopRoutine(_changeCor);
  _curHp = curHp;
  _maxHp = maxHp;
  SetHpVisual(curHp);
  if (PopUpLabel* popUp = DamagePopUp.Get()) popUp->Reset();
}

void HpBar::ChangeHpTo(float hp) {
  if (std::isnan(hp)) {
    engine::Log::Warning("HpBar on '" + sceneObject().Name + "': ChangeHpTo(NaN) refused; keeping " +
                         std::to_string(_curHp));
    return;
  }
  StopRoutine(_changeCor);
  // Measured before DoHpChange replaces _curHp, and from the unclamped value: going from 30 to -10
  // pops up -40 while the bar stops at 0.
  if (PopUpLabel* popUp = DamagePopUp.Get()) popUp->PopUp(hp - _curHp, false);
  if (!sceneObject().ActiveInHierarchy()) return;
  _changeCor = StartRoutine(DoHpChange(ChangeDur, hp));
}

void HpBar::SetState(bool active) {
  if (engine::Canvas* canvas = Canvas.Get()) canvas->SetEnabled(active);
}

void HpBar::SetHpVisual(float hp) {
  const float fraction = hp / _maxHp;
  if (engine::Slider* slider = Slider.Get()) slider->SetValue(fraction);
  if (engine::TextLabel* label = NumberLabel.Get()) label->Text = WholeNumber(hp);
  if (ChangeColor) {
    if (engine::Image* fill = FillImage.Get()) fill->Color = FillColor.Evaluate(fraction);
  }
}

engine::Routine HpBar::DoHpChange(float dur, float targetHp) {
  const float target = engine::Mathf::Clamp(targetHp, 0.0f, _maxHp);
  const float start = _curHp;
  // Stored before the easing starts, so a change that interrupts this one measures and eases from
  // this target, not from the half-way value on screen.
  _curHp = target;
  for (float t = 0.0f; t < dur;) {
    t += engine::Time::UnscaledDeltaTime();
    SetHpVisual(engine::Mathf::Lerp(start, target, EaseCurve.Evaluate(t / dur)));
    co_await engine::NextFrame{};
  }
  // The last step can overshoot dur and the curve need not end at 1, so the exact target is drawn
  // here; a dur of 0 comes straight to this line.
  SetHpVisual(target);
}

void HpBar::Fields(engine::FieldVisitor& v) {
  v.Reference("Canvas", Canvas, engine::kRequired);
  v.Reference("Slider", Slider, engine::kRequired);
  v.Reference("DamagePopUp", DamagePopUp, engine::kRequired);
  v.Field("ChangeColor", ChangeColor, engine::kOptional);
  v.Reference("FillImage", FillImage, engine::RequiredIf(ChangeColor));
}

}  // namespace game
