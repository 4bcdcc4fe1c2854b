#include "hud/StagePanelAnimator.h"

#include <string>

#include "platform/runtime/SceneObject.h"
#include "platform/services/Log.h"

namespace game {

void StagePanelAnimator::OnCreate() {
  if (StagesNum < 2) {
    engine::Log::Error("StagePanelAnimator on '" + sceneObject().Name + "': StagesNum is " + std::to_string(StagesNum) +
                       " but a progress row needs at least 2 markers; the slider will not move");
  }
  if (!ProgressSlider) {
    engine::Log::Error("StagePanelAnimator on '" + sceneObject().Name + "': ProgressSlider is not set");
  }
}

void StagePanelAnimator::SetCurrentStage(int stage) {
  if (stage < 0 || stage > StagesNum) return;
  for (int i = 0; i < StagesNum; ++i) {
    StageState state = StageState::Next;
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
  if ((!complete || !current) && !_reportedMissingImage) {
    _reportedMissingImage = true;
    engine::Log::Warning("StagePanelAnimator on '" + sceneObject().Name + "': marker " + std::to_string(index) +
                         " has no " + (!current ? "current" : "complete") + " image (" +
                         std::to_string(CurrentStageImgs.size()) + " current and " +
                         std::to_string(CompleteStageImgs.size()) + " complete images for " +
                         std::to_string(StagesNum) + " markers); drawing the images there are");
  }
  if (complete) complete->SetEnabled(state == StageState::Complete);
  if (current) current->SetEnabled(state == StageState::Current);
}

}  // namespace game
