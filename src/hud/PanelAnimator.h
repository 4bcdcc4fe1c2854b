#pragma once
// Slides a HUD panel in and out by its anchored position and fades all its images and text labels
// in and out together, switching its canvas on before a fade in and off after a fade out. Runs on
// real time, so panels animate while the game is paused.
#include <functional>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Curve.h"
#include "platform/math/Vector2.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace game {

class PanelAnimator : public engine::Behaviour {
 public:
  using Callback = std::function<void()>;

  // Draws the panel; enabled means shown.
  engine::Ref<engine::Canvas> ParentCanvas;
  // Puts the panel at OutPos on its first frame.
  bool MoveOnStart = false;
  // Shape of every move and fade, read at 0 to 1.
  engine::Curve EaseCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  // The part that moves, by its anchored position.
  engine::Ref<engine::RectTransform> PanelTrans;
  float Duration = 0.5f;
  engine::Vector2 OutPos;  // anchored position when hidden
  engine::Vector2 InPos;   // anchored position when shown

  void Fields(engine::FieldVisitor& v) override;
  void OnFirstFrame() override;

  void SetState(bool active);
  void MoveIn();
  void MoveOut();
  void FadeIn();
  void FadeOut();

  engine::Routine DoMove(float dur, engine::Vector2 endPos, Callback onComplete);
  engine::Routine DoAnimateColor(bool appear, float dur, Callback onComplete);

 private:
  void StartMove(engine::Vector2 endPos);
  void StartFade(bool appear);

  std::vector<engine::Ref<engine::Image>> _childImages;
  std::vector<engine::Ref<engine::TextLabel>> _childTexts;
  // The images' colours first, then the texts', as found on the first frame.
  std::vector<engine::Color> _startCols;
  engine::RoutineHandle _movCor;
  engine::RoutineHandle _fadeCor;
};

}  // namespace game
