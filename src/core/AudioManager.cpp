/*
 * Callers fetch the manager through Instance() and start a sound with its own call. The play calls
 * all pass through PlaySource, the one place that tests SoundIsOn and whether the source still
 * lives. Stopping the music goes straight to its source.
 */
#include "core/AudioManager.h"

#include <string>

#include "platform/runtime/Fields.h"
#include "platform/runtime/World.h"

namespace game {

engine::Ref<AudioManager> AudioManager::_instance;

AudioManager* AudioManager::Instance() {
  // The reference reads as null once its object is gone, so the scene is searched again after a
  // reload. Without a current world the result is null, and callers have to check for it.
  if (AudioManager* cached = _instance.Get()) return cached;
  engine::World* world = engine::World::TryCurrent();
  if (!world) return nullptr;
  _instance = world->ActiveScene().FindFirst<AudioManager>();
  return _instance.Get();
}

void AudioManager::PlayBackgroundMusic() { PlaySource(BackgroundMusic); }
void AudioManager::PlayTokenSound() { PlaySource(TokenSound); }
void AudioManager::PlayScoreSound() { PlaySource(ScoreSound); }
void AudioManager::PlayDeathSound() { PlaySource(DeathSound); }
void AudioManager::PlayButtonClickSound() { PlaySource(ButtonClickSound); }
void AudioManager::PlaySkinSwitchSound() { PlaySource(SkinSwitchSound); }

void AudioManager::StopBackgroundMusic() {
  if (engine::AudioSource* music = BackgroundMusic.Get()) music->Stop();
}

// SoundIsOn is read only when a sound starts; clearing it does not silence a source that is
// already playing.
void AudioManager::PlaySource(const engine::Ref<engine::AudioSource>& source) {
  if (!SoundIsOn) return;
  // A source the scene did not set is the scene check's to report; one destroyed since is skipped.
  if (engine::AudioSource* s = source.Get()) s->Play();
}

void AudioManager::Fields(engine::FieldVisitor& v) {
  v.Reference("BackgroundMusic", BackgroundMusic, engine::kRequired);
  v.Reference("TokenSound", TokenSound, engine::kRequired);
  v.Reference("ScoreSound", ScoreSound, engine::kRequired);
  v.Reference("DeathSound", DeathSound, engine::kRequired);
  v.Reference("ButtonClickSound", ButtonClickSound, engine::kRequired);
  v.Reference("SkinSwitchSound", SkinSwitchSound, engine::kRequired);
}

}  // namespace game
