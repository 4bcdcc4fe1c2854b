#pragma once
// The music and effects volume levels: a back end in front of the real one that scales every
// voice's volume by its level, the music's voice by the music level and every other by the
// effects level. The app puts it in front of the device; the listener volume (the sound switch)
// stays over both. Under the pause menu the effects are held where they are (the music plays on).
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"

namespace content {

class SoundLevels : public engine::AudioBackend {
 public:
  // The music plays through the voice of the object with this name.
  static constexpr const char* kMusicVoiceName = "BackgroundMusic";

  explicit SoundLevels(std::shared_ptr<engine::AudioBackend> inner);
  ~SoundLevels() override;
  SoundLevels(const SoundLevels&) = delete;
  SoundLevels& operator=(const SoundLevels&) = delete;

  // Both in [0, 1] (NaN counts as 1); applied at once to the voices sounding through every
  // SoundLevels alive, and kept for those made later.
  static void Set(float music, float effects);
  static float Music();
  static float Effects();
  // Holds every effects voice sounding through every SoundLevels alive still where it is (at
  // pitch 0), or lets them all go on. A voice played while held (a menu's click) is let go, so it
  // sounds; one made while held is not held.
  static void Hold(bool held);
  static bool Held();

  engine::VoiceId CreateVoice(std::string_view name) override;
  void DestroyVoice(engine::VoiceId voice) override;
  void Play(engine::VoiceId voice, const std::shared_ptr<const engine::AudioClip>& clip) override;
  void PlayOneShot(engine::VoiceId voice, const std::shared_ptr<const engine::AudioClip>& clip,
                   float volumeScale) override;
  void Stop(engine::VoiceId voice) override;
  void SetPitch(engine::VoiceId voice, float pitch) override;
  void SetVolume(engine::VoiceId voice, float volume) override;
  void SetLoop(engine::VoiceId voice, bool loop) override;
  void SetSpatialBlend(engine::VoiceId voice, float blend) override;
  void SetPosition(engine::VoiceId voice, engine::Vector3 position) override;
  void SetListenerVolume(float volume) override;
  void SetListenerPosition(engine::Vector3 position) override;

 private:
  struct Voice {
    bool music = false;
    float volume = 1.0f;  // as the source asked
    float pitch = 1.0f;   // as the source asked
    bool held = false;    // at pitch 0 for the hold
  };
  void Reapply();
  void ApplyHold();
  void LetGo(engine::VoiceId id, Voice& v);
  float LevelOf(const Voice& v) const;

  std::shared_ptr<engine::AudioBackend> inner_;
  std::unordered_map<engine::VoiceId, Voice> voices_;
};

}  // namespace content
