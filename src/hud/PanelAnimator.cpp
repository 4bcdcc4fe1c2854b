/*
 * Moves a panel and fades its graphics with two independent routines, so a slide and a fade can
 * run together. The first frame records the child images and texts with their colours, and fades
 * work from that record. Starting a new move or fade stops the previous one of the same kind.
 */
#include "hud/PanelAnimator.h"

#include <string>

#include "platform/runtime/Fields.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"

namespace game {

using engine::Color;
using engine::Vector2;

void PanelAnimator::OnFirstFrame() {
  std::vector<engine::Image*> images;
  std::vector<engine::TextLabel*> texts;
  sceneObject().GetComponentsInChildren(images);
  sceneObject().GetComponentsInChildren(texts);
  _childImages.assign(images.begin(), images.end());
  _childTexts.assign(texts.begin(), texts.end());
  // Colours are stored in the order DoAnimateColor reads them, images and then texts. Graphics
  // added to the panel later are not in the lists and do not fade.
  _startCols.clear();
  for (const engine::Image* image : images) _startCols.push_back(image->Color);
  for (const engine::TextLabel* text : texts) _startCols.push_back(text->Color);
  if (MoveOnStart) {
    if (engine::RectTransform* panel = PanelTrans.Get()) panel->AnchoredPosition = OutPos;
  }
}

void PanelAnimator::SetState(bool active) {
  if (engine::Canvas* canvas = ParentCanvas.Get()) canvas->SetEnabled(active);
}

void PanelAnimator::MoveIn() { StartMove(InPos); }
void PanelAnimator::MoveOut() { StartMove(OutPos); }
void PanelAnimator::FadeIn() { StartFade(true); }
void PanelAnimator::FadeOut() { StartFade(false); }

void PanelAnimator::StartMove(Vector2 endPos) {
  if (!sceneObject().ActiveInHierarchy()) return;
  StopRoutine(_movCor);
  _movCor = StartRoutine(DoMove(Duration, endPos, nullptr));
}

void PanelAnimator::StartFade(bool appear) {
  StopRoutine(_fadeCor);
  _fadeCor = StartRoutine(DoAnimateColor(appear, Duration, nullptr));
}

engine::Routine PanelAnimator::DoMove(float dur, Vector2 endPos, Callback onComplete) {
  const engine::RectTransform* panel = PanelTrans.Get();
  // Starts from wherever the panel is now, so a MoveOut that interrupts a MoveIn turns back
  // without a jump.
  const Vector2 start = panel ? panel->AnchoredPosition : Vector2::Zero();
  for (float t = 0.0f; t < dur;) {
    t += engine::Time::UnscaledDeltaTime();
    // Looked up again each frame because the panel may be destroyed while the routine waits.
    if (engine::RectTransform* moving = PanelTrans.Get()) {
      moving->AnchoredPosition = Vector2::Lerp(start, endPos, EaseCurve.Evaluate(t / dur));
    }
    co_await engine::NextFrame{};
  }
  if (onComplete) onComplete();
}

engine::Routine PanelAnimator::DoAnimateColor(bool appear, float dur, Callback onComplete) {
  if (appear) SetState(true);
  for (float t = 0.0f; t < dur;) {
    t += engine::Time::UnscaledDeltaTime();
    const float a = EaseCurve.Evaluate(t / dur);
    size_t i = 0;
    auto fade = [&](engine::Graphic* g) {
      // The index advances before the null check, so a destroyed graphic still uses up its slot
      // and later ones keep their own colours.
      const Color start = _startCols[i++];
      if (!g) return;  // destroyed since the first frame
      // Both ends come from the recorded colours, not the current ones, so repeated fades do not
      // drift.
      g->Color = appear ? Color::Lerp(Color::Clear, start, a) : Color::Lerp(start, Color::Clear, a);
    };
    for (const auto& image : _childImages) fade(image.Get());
    for (const auto& text : _childTexts) fade(text.Get());
    co_await engine::NextFrame{};
  }
  // Switched off only after the last faded frame; doing it earlier would cut the fade short.
  if (!appear) SetState(false);
  if (onComplete) onComplete();
}

void PanelAnimator::Fields(engine::FieldVisitor& v) {
  v.Reference("ParentCanvas", ParentCanvas, engine::kRequired);
  v.Reference("PanelTrans", PanelTrans, engine::kRequired);
}

}  // namespace game
