#pragma once
// The process-wide haptics service: the game asks for a tap of some strength; the installed back
// end (a recorder until the app installs the device's) delivers it.
#include <memory>

#include "platform/services/HapticsBackend.h"
#include "platform/services/HapticsRecorder.h"

namespace engine {

class Haptics {
 public:
  // A strength outside the enumeration is refused with an error and nothing is felt.
  static void Impact(HapticStrength strength);

  static HapticsBackend& Backend();
  // Installs `backend`; null installs a fresh recorder.
  static void Use(std::shared_ptr<HapticsBackend> backend);
  // The installed back end when it is a recorder, else null.
  static std::shared_ptr<HapticsRecorder> Recorder();
};

}  // namespace engine
