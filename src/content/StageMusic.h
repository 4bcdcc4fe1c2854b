#pragma once
// The stage's music: the menu tune under the panels, the run tune from the start press until
// the run is won or lost, then the menu tune again. Plays through the audio manager's
// background music source, so the sound switch and the listener volume govern it. A blast (a
// biker or a row going up) ducks the music for a moment so that it is heard over it.
#include <memory>
#include <vector>

#include "core/GameStateAction.h"
#include "platform/audio/AudioClip.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"

namespace game {
class AudioManager;
class Enemy;
class Obstacle;
}  // namespace game

namespace content {

class StageMusic : public engine::Behaviour {
 public:
  engine::Ref<game::AudioManager> Audio;
  std::shared_ptr<const engine::AudioClip> MenuMusic;
  std::shared_ptr<const engine::AudioClip> RunMusic;
  float DuckDepth = 0.5f;    // the music's volume share at a blast (0.5 is 6 dB down)
  float DuckHold = 0.4f;     // held down this long (the loud part of a blast), in real time
  float DuckSeconds = 0.6f;  // then back to full in this long

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnFirstFrame() override;
  void Tick() override;
  void OnGameStateChange(game::GameStateAction state);
  // A blast: the music dips now (a biker's DeathBlast calls it, shot down or rammed home).
  void DuckNow();
  void OnObstacleExploded(game::Obstacle* obstacle, const std::vector<game::Enemy*>& enemies);
  float Duck() const { return _duck; }

 private:
  void Switch(const std::shared_ptr<const engine::AudioClip>& clip);
  void ApplyVolume();

  float _volume = -1.0f;  // the music source's own volume, read on the first frame
  float _duck = 1.0f;
  float _held = 0.0f;  // of DuckHold, since the last blast
  engine::Subscription _onGameStateChangeSubscription;
  engine::Subscription _onObstacleExplodedSubscription;
};

}  // namespace content
