#include "core/AudioManager.h"

#include <string>

#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace game {

engine::Ref<AudioManager> AudioManager::_instance;

AudioManager* AudioManager::Instance() {
  if (AudioManager* cached = _instance.Get()) return cached;
  engine::World* world = engine::World::TryCurrent();
  if (!world) return nullptr;
  _instance = world->ActiveScene().FindFirst<AudioManager>();
  return _instance.Get();
}

void AudioManager::PlayBackgroundMusic() { PlaySource(BackgroundMusic, "BackgroundMusic"); }
void AudioManager::PlayTokenSound() { PlaySource(TokenSound, "TokenSound"); }
void AudioManager::PlayScoreSound() { PlaySource(ScoreSound, "ScoreSound"); }
void AudioManager::PlayDeathSound() { PlaySource(DeathSound, "DeathSound"); }
void AudioManager::PlayButtonClickSound() { PlaySource(ButtonClickSound, "ButtonClickSound"); }
void AudioManager::PlaySkinSwitchSound() { PlaySource(SkinSwitchSound, "SkinSwitchSound"); }

void AudioManager::StopBackgroundMusic() {
  if (engine::AudioSource* music = Resolve(BackgroundMusic, "BackgroundMusic", "stop")) music->Stop();
}

void AudioManager::PlaySource(const engine::Ref<engine::AudioSource>& source, const char* field) {
  if (!SoundIsOn) return;
  if (engine::AudioSource* s = Resolve(source, field, "play")) s->Play();
}

engine::AudioSource* AudioManager::Resolve(const engine::Ref<engine::AudioSource>& source, const char* field,
                                           const char* call) {
  if (engine::AudioSource* s = source.Get()) return s;
  engine::Log::Error(std::string("AudioManager: cannot ") + call + " " + field + ", its audio source " +
                     (source.IsSet() ? "was destroyed" : "is not set"));
  return nullptr;
}

}  // namespace game
