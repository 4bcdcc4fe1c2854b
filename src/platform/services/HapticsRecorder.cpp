/*
 * Lists impacts in call order, each stamped with the frame current at the call; with Keep::Nothing
 * the list stays empty however long the run.
 */
#include "platform/services/HapticsRecorder.h"

#include "platform/base/Time.h"

namespace engine {

void HapticsRecorder::Impact(HapticStrength strength) {
  if (keep_ == Keep::Nothing) return;
  impacts_.push_back({strength, Time::FrameCount()});
}

std::vector<HapticStrength> HapticsRecorder::Strengths() const {
  std::vector<HapticStrength> out;
  out.reserve(impacts_.size());
  for (const auto& impact : impacts_) out.push_back(impact.strength);
  return out;
}

}  // namespace engine
