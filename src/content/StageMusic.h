#pragma once
// The stage's music: the menu tune under the panels, the run tune from the start press until
// the run is won or lost, then the menu tune again. Plays through the audio manager's
// background music source, so the sound switch and the listener volume govern it.
#include <memory>

#include "core/GameStateAction.h"
#include "platform/audio/AudioClip.h"
#include "platform/runtime/Component.h"

namespace game {
class AudioManager;
}

namespace content {

class StageMusic : public engine::Behaviour {
 public:
  engine::Ref<game::AudioManager> Audio;
  std::shared_ptr<const engine::AudioClip> MenuMusic;
  std::shared_ptr<const engine::AudioClip> RunMusic;

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;
  void OnGameStateChange(game::GameStateAction state);

 private:
  void Switch(const std::shared_ptr<const engine::AudioClip>& clip);
};

}  // namespace content
