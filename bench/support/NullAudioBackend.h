#pragma once
// A sound back end for benchmarks that keeps nothing: it hands out voice ids and counts the clips
// started, so a long run measures the game rather than a recording growing.
#include <cstdint>

#include "platform/audio/AudioBackend.h"

namespace bench_support {

class NullAudioBackend final : public engine::AudioBackend {
 public:
  engine::VoiceId CreateVoice(std::string_view name) override;
  void DestroyVoice(engine::VoiceId /*voice*/) override {}
  void Play(engine::VoiceId /*voice*/, const std::shared_ptr<const engine::AudioClip>& /*clip*/) override { ++plays; }
  void PlayOneShot(engine::VoiceId /*voice*/, const std::shared_ptr<const engine::AudioClip>& /*clip*/,
                   float /*volumeScale*/) override {
    ++plays;
  }
  void Stop(engine::VoiceId /*voice*/) override {}
  void SetPitch(engine::VoiceId /*voice*/, float /*pitch*/) override {}
  void SetVolume(engine::VoiceId /*voice*/, float /*volume*/) override {}
  void SetLoop(engine::VoiceId /*voice*/, bool /*loop*/) override {}
  void SetSpatialBlend(engine::VoiceId /*voice*/, float /*blend*/) override {}
  void SetPosition(engine::VoiceId /*voice*/, engine::Vector3 /*position*/) override {}
  void SetListenerVolume(float /*volume*/) override {}
  void SetListenerPosition(engine::Vector3 /*position*/) override {}

  uint64_t plays = 0;

 private:
  engine::VoiceId next_ = 0;
};

}  // namespace bench_support
