#pragma once
// The ears of the scene: the global listener volume (the game mutes through it) and, as a
// component on the camera or player, the listener position that spatial sources are heard from.
#include "platform/math/Vector3.h"
#include "platform/runtime/Component.h"

namespace engine {

class AudioListener : public Behaviour {
 public:
  // The gain over every sound, in [0, 1]; 1 until set. Kept across scenes and back ends.
  static float Volume();
  // Values outside [0, 1] are clamped; a NaN is refused with a warning and the volume kept.
  static void SetVolume(float volume);

  // One listener per scene is expected; with several enabled, the last to tick places the ears.
  void OnEnable() override;
  void Tick() override;

 private:
  void PushPosition(bool force);

  Vector3 pushed_;
};

}  // namespace engine
