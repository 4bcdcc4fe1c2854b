/*
 * Turns a stage number into marker images and a slider position, applied at once without
 * animation. SetCurrentStage picks a state for each marker and hands it to SetStageImmediate,
 * which switches that marker's images.
 */
#include "hud/StagePanelAnimator.h"

#include <string>

#include "platform/runtime/Fields.h"
#include "platform/runtime/SceneObject.h"

namespace game {

void StagePanelAnimator::SetCurrentStage(int stage) {
  if (stage < 0 || stage > StagesNum) return;
  for (int i = 0; i < StagesNum; ++i) {
    StageState state = StageState::Next;
    // Stages count from 1 and markers from 0: stage 3 of 4 makes markers 0 and 1 complete, 2
    // current and 3 next.
    if (i < stage - 1) {
      state = StageState::Complete;
    } else if (i == stage - 1) {
      state = StageState::Current;
    }
    SetStageImmediate(i, state);
  }
  // With fewer than two markers there is no row to progress along (and the step would divide by 0).
  if (StagesNum < 2) return;
  if (engine::Slider* slider = ProgressSlider.Get()) {
    // The first marker sits at 0 and the last at 1, so stage 3 of 4 gives 1/3 * 2, about 0.67.
    slider->SetValue(1.0f / static_cast<float>(StagesNum - 1) * static_cast<float>(stage - 1));
  }
}

void StagePanelAnimator::SetStageImmediate(int index, StageState state) {
  auto imageAt = [index](const std::vector<engine::Ref<engine::Image>>& images) -> engine::Image* {
    if (index < 0 || static_cast<size_t>(index) >= images.size()) return nullptr;
    return images[static_cast<size_t>(index)].Get();
  };
  engine::Image* complete = imageAt(CompleteStageImgs);
  engine::Image* current = imageAt(CurrentStageImgs);
  // Each image is set on or off every time, so Next, which has no image here, clears both.
  if (complete) complete->SetEnabled(state == StageState::Complete);
  if (current) current->SetEnabled(state == StageState::Current);
}

void StagePanelAnimator::Fields(engine::FieldVisitor& v) {
  v.Field("StagesNum", StagesNum, engine::kRequired);
  v.Rule(StagesNum >= 2, "needs at least 2 markers");
  v.Reference("ProgressSlider", ProgressSlider, engine::kRequired);
  // A negative count is raised to 0 first, since casting it to size_t would give a huge number.
  const size_t markers = static_cast<size_t>(std::max(StagesNum, 0));
  v.References("CurrentStageImgs", CurrentStageImgs, engine::kRequired);
  v.Rule(CurrentStageImgs.size() >= markers, "has fewer images than StagesNum");
  v.References("CompleteStageImgs", CompleteStageImgs, engine::kRequired);
  v.Rule(CompleteStageImgs.size() >= markers, "has fewer images than StagesNum");
}

}  // namespace game
