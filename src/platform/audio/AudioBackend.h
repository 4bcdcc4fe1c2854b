#pragma once
// What the audio components drive: a device back end (OpenAL on the app) or the headless
// recorder tests read. Every AudioSource gets one voice.
//
// A voice stands for one source: a main channel that plays (or loops) one clip, plus as many
// layered one-shot channels as the back end affords (a device back end keeps a few per voice and
// steals the oldest when they run out). Settings are per voice and apply at once to everything it
// is sounding, one-shots included, the way one device source with several buffers behaves.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/math/Vector3.h"

namespace engine {

// 0 is never a valid voice.
using VoiceId = uint32_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // `name` is for logs and recordings. A new voice has pitch 1, volume 1, no loop, spatial
  // blend 0, position zero.
  virtual VoiceId CreateVoice(std::string_view name) = 0;
  // Stops whatever it sounds and frees it; the id is never handed out again.
  virtual void DestroyVoice(VoiceId voice) = 0;

  // Starts `clip` on the main channel from its beginning, replacing what the main channel played.
  virtual void Play(VoiceId voice, const std::shared_ptr<const AudioClip>& clip) = 0;
  // Layers `clip` once over whatever the voice sounds, at the voice volume x `volumeScale`.
  virtual void PlayOneShot(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, float volumeScale) = 0;
  // Silences the main channel and every one-shot of the voice.
  virtual void Stop(VoiceId voice) = 0;

  // Pitch >= 0 (a speed factor; 0 holds the sound still); volume and spatial blend in [0, 1].
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  virtual void SetSpatialBlend(VoiceId voice, float blend) = 0;
  virtual void SetPosition(VoiceId voice, Vector3 position) = 0;

  // The global gain over every voice, in [0, 1], and where the ears are.
  virtual void SetListenerVolume(float volume) = 0;
  virtual void SetListenerPosition(Vector3 position) = 0;
};

}  // namespace engine
