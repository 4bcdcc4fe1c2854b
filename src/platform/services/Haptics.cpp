/*
 * Passes impacts to the one back end held in a process-wide slot, a recorder at first. Replacing
 * it redirects later impacts, and a reference from Backend() stays good only while something still
 * owns that back end.
 */
#include "platform/services/Haptics.h"

#include <string>

#include "platform/base/Log.h"

namespace engine {
namespace {

// Built on the first call, so it is ready even for code running before main.
std::shared_ptr<HapticsBackend>& HapticsSlot() {
  static std::shared_ptr<HapticsBackend> backend = std::make_shared<HapticsRecorder>();
  return backend;
}

}  // namespace

const char* ToString(HapticStrength strength) {
  switch (strength) {
    case HapticStrength::Light: return "Light";
    case HapticStrength::Medium: return "Medium";
    case HapticStrength::Heavy: return "Heavy";
  }
  return "Unknown";
}

void Haptics::Impact(HapticStrength strength) {
  switch (strength) {
    case HapticStrength::Light:
    case HapticStrength::Medium:
    case HapticStrength::Heavy: HapticsSlot()->Impact(strength); return;
  }
  // A cast value such as 3 matches no case and ends here, never reaching the back end.
  Log::Error("Haptic impact with unknown strength " + std::to_string(static_cast<int32_t>(strength)) + " ignored");
}

HapticsBackend& Haptics::Backend() { return *HapticsSlot(); }

void Haptics::Use(std::shared_ptr<HapticsBackend> backend) {
  HapticsSlot() = backend ? std::move(backend) : std::make_shared<HapticsRecorder>();
}

std::shared_ptr<HapticsRecorder> Haptics::Recorder() {
  return std::dynamic_pointer_cast<HapticsRecorder>(HapticsSlot());
}

}  // namespace engine
