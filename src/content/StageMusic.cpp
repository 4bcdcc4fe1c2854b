/*
 * Chooses which tune the background music source plays and dips its volume after a blast. Game
 * state events switch the clip, while a blast drops a volume factor that Tick first holds and then
 * raises back to 1. The source's own volume is read once on the first frame, and every later
 * volume is that value times the factor.
 */
#include "content/StageMusic.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "content/SoundLevels.h"
#include "core/GameEvents.h"
#include "platform/base/Time.h"
#include "platform/runtime/Fields.h"
#include "track/Obstacle.h"
#include "platform/audio/AudioSource.h"

namespace content {

using game::GameStateAction;

void StageMusic::Fields(engine::FieldVisitor& v) {
  v.Reference("Audio", Audio, engine::kRequired);
  // Passes while Audio itself is unset, as the required reference above already covers that case.
  v.Rule(!Audio || Audio->BackgroundMusic, "is not set", ".BackgroundMusic");
  v.Reference("MenuMusic", MenuMusic, engine::kRequired);
  v.Reference("RunMusic", RunMusic, engine::kRequired);
  v.Field("DuckDepth", DuckDepth, engine::kOptional, {0.0f, 1.0f});
  v.Field("DuckHold", DuckHold, engine::kOptional, {0.0f, 10.0f});
  v.Field("DuckSeconds", DuckSeconds, engine::kOptional, {0.0f, 10.0f});
}

void StageMusic::OnCreate() {
  _onGameStateChangeSubscription =
      game::GameEvents::Instance().OnGameStateChange.Listen(engine::Handler::Of<&StageMusic::OnGameStateChange>(this));
  _onObstacleExplodedSubscription =
      game::Obstacle::OnExploded.Listen(engine::Handler::Of<&StageMusic::OnObstacleExploded>(this));
}

// After the game manager's first frame has applied the stored sound switch.
void StageMusic::OnFirstFrame() {
  game::AudioManager* audio = Audio.Get();
  // Read before any dip is applied, so it is the full volume. Without a source it stays at -1,
  // which keeps ApplyVolume from setting anything.
  if (engine::AudioSource* source = audio ? audio->BackgroundMusic.Get() : nullptr) _volume = source->Volume();
  Switch(MenuMusic);
}

void StageMusic::Tick() {
  if (_duck >= 1.0f) return;
  // Real time: a pause or a slowed finish does not hold the music down.
  if (_held < DuckHold) {
    _held += engine::Time::UnscaledDeltaTime();
    return;
  }
  // The rise is linear in real time: with depth 0.5 and 0.6 s, a 0.06 s frame adds 0.5 * 0.06 /
  // 0.6 = 0.05, so ten such frames bring it back. A zero DuckSeconds returns to full in one step
  // and avoids the division.
  const float back = DuckSeconds > 0.0f ? (1.0f - DuckDepth) * engine::Time::UnscaledDeltaTime() / DuckSeconds : 1.0f;
  _duck = std::min(1.0f, _duck + back);
  ApplyVolume();
}

void StageMusic::OnObstacleExploded(game::Obstacle*, const std::vector<game::Enemy*>&) { DuckNow(); }

void StageMusic::DuckNow() {
  // With the effects turned off there is no blast to make room for.
  if (SoundLevels::Effects() <= 0.0f) return;
  // Set rather than multiplied, so a blast during the recovery goes back to the same depth and
  // restarts the hold, and a string of blasts cannot sink the music further.
  _duck = std::clamp(DuckDepth, 0.0f, 1.0f);
  _held = 0.0f;
  ApplyVolume();
}

void StageMusic::ApplyVolume() {
  game::AudioManager* audio = Audio.Get();
  engine::AudioSource* source = audio ? audio->BackgroundMusic.Get() : nullptr;
  if (source && _volume >= 0.0f) source->SetVolume(_volume * _duck);
}

void StageMusic::OnGameStateChange(GameStateAction state) {
  if (state == GameStateAction::GameStart) Switch(RunMusic);
  if (state == GameStateAction::GameOver || state == GameStateAction::Win) Switch(MenuMusic);
}

void StageMusic::Switch(const std::shared_ptr<const engine::AudioClip>& clip) {
  game::AudioManager* audio = Audio.Get();
  engine::AudioSource* source = audio ? audio->BackgroundMusic.Get() : nullptr;
  if (!source || !clip) return;
  // Keeps a tune that is already sounding from starting over; the same clip is started again if it
  // had stopped.
  if (source->Clip() == clip && source->IsPlaying()) return;
  source->SetClip(clip);
  source->SetLoop(true);
  audio->PlayBackgroundMusic();
}

}  // namespace content
