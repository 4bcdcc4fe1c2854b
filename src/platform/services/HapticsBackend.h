#pragma once
// How strong a haptic tap is, and what plays one: the phone's vibration engine on a device, a
// recorder in tests and on the desktop.
#include <cstdint>

namespace engine {

enum class HapticStrength : int32_t { Light, Medium, Heavy };

const char* ToString(HapticStrength strength);

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Impact(HapticStrength strength) = 0;
};

}  // namespace engine
