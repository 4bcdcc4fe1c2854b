#pragma once
// The scene's single player of global sounds (music, token, score, death, button click, skin
// switch): each is an audio source set up by the scene and started by its own call.
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

namespace game {

class AudioManager : public engine::Behaviour {
 public:
  engine::Ref<engine::AudioSource> BackgroundMusic;
  engine::Ref<engine::AudioSource> TokenSound;
  engine::Ref<engine::AudioSource> ScoreSound;
  engine::Ref<engine::AudioSource> DeathSound;
  engine::Ref<engine::AudioSource> ButtonClickSound;
  engine::Ref<engine::AudioSource> SkinSwitchSound;
  // When false every play call does nothing (stopping the music still works).
  bool SoundIsOn = true;

  // The active scene's AudioManager, searched for when the cached one no longer lives; null when
  // the scene has none.
  static AudioManager* Instance();

  // Each restarts its source from the beginning of its clip.
  void PlayBackgroundMusic();
  void PlayTokenSound();
  void PlayScoreSound();
  void PlayDeathSound();
  void PlayButtonClickSound();
  void PlaySkinSwitchSound();
  void StopBackgroundMusic();

  void Fields(engine::FieldVisitor& v) override;

 private:
  void PlaySource(const engine::Ref<engine::AudioSource>& source);

  static engine::Ref<AudioManager> _instance;
};

}  // namespace game
