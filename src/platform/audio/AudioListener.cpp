/*
 * Keeps one listener volume for the whole process and passes it, clamped, to the audio back end.
 * The component sends its position there too, on a tick only when it has changed.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/base/Log.h"

namespace engine {
namespace {

float& ListenerVolume() {
  static float volume = 1.0f;
  return volume;
}

}  // namespace

float AudioListener::Volume() { return ListenerVolume(); }

void AudioListener::SetVolume(float volume) {
  if (std::isnan(volume)) {
    Log::Warning("AudioListener volume NaN refused; keeping " + std::to_string(ListenerVolume()));
    return;
  }
  ListenerVolume() = std::clamp(volume, 0.0f, 1.0f);
  Audio::Backend().SetListenerVolume(ListenerVolume());
}

// Forced, because pushed_ may equal the position although the back end was never told it, or
// another listener has moved the ears since.
void AudioListener::OnEnable() { PushPosition(true); }

void AudioListener::Tick() { PushPosition(false); }

void AudioListener::PushPosition(bool force) {
  const Vector3 position = transform().Position();
  if (!force && position == pushed_) return;
  pushed_ = position;
  Audio::Backend().SetListenerPosition(position);
}

}  // namespace engine
