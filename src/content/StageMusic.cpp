#include "content/StageMusic.h"

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "platform/runtime/Fields.h"
#include "platform/audio/AudioSource.h"

namespace content {

using game::GameStateAction;

void StageMusic::Fields(engine::FieldVisitor& v) {
  v.Reference("Audio", Audio, engine::kRequired);
  v.Rule(!Audio || Audio->BackgroundMusic, "is not set", ".BackgroundMusic");
  v.Reference("MenuMusic", MenuMusic, engine::kRequired);
  v.Reference("RunMusic", RunMusic, engine::kRequired);
}

void StageMusic::OnCreate() {
  game::GameEvents::Instance().OnGameStateChange.Add(engine::Handler::Of<&StageMusic::OnGameStateChange>(this));
}

void StageMusic::OnDestroy() {
  game::GameEvents::Instance().OnGameStateChange.Remove(engine::Handler::Of<&StageMusic::OnGameStateChange>(this));
}

// After the game manager's first frame has applied the stored sound switch.
void StageMusic::OnFirstFrame() { Switch(MenuMusic); }

void StageMusic::OnGameStateChange(GameStateAction state) {
  if (state == GameStateAction::GameStart) Switch(RunMusic);
  if (state == GameStateAction::GameOver || state == GameStateAction::Win) Switch(MenuMusic);
}

void StageMusic::Switch(const std::shared_ptr<const engine::AudioClip>& clip) {
  game::AudioManager* audio = Audio.Get();
  engine::AudioSource* source = audio ? audio->BackgroundMusic.Get() : nullptr;
  if (!source || !clip) return;
  if (source->Clip() == clip && source->IsPlaying()) return;
  source->SetClip(clip);
  source->SetLoop(true);
  audio->PlayBackgroundMusic();
}

}  // namespace content
