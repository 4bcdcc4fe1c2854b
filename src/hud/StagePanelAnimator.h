#pragma once
// The stage progress panel of the start, end and win panels: a row of stage markers, each drawn
// complete, current or next, and a progress slider under them.
#include <vector>

#include "hud/StageState.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace game {

class StagePanelAnimator : public engine::Behaviour {
 public:
  // Number of markers; at least 2.
  int StagesNum = 4;
  // Per marker, the image that marks it current, and the one that marks it complete.
  std::vector<engine::Ref<engine::Image>> CurrentStageImgs;
  std::vector<engine::Ref<engine::Image>> CompleteStageImgs;
  engine::Ref<engine::Slider> ProgressSlider;

  void Fields(engine::FieldVisitor& v) override;

  // `stage` counts from 1: the markers before it complete, its own current, the rest next, and the
  // slider at its place along the row. Stage 0 draws every marker next; a stage below 0 or above
  // StagesNum changes nothing.
  void SetCurrentStage(int stage);
  // Draws marker `index` (from 0). Markers without images are drawn as far as their images go.
  void SetStageImmediate(int index, StageState state);
};

}  // namespace game
