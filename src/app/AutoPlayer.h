#pragma once
// The built-in player of headless runs. Between runs it reads the panel that is up for a moment
// and presses its button the way a finger would (continue when offered, else next or retry, else
// start); during a run it keeps a finger on the screen so the gun fires, and drags it to bring
// the crosshair onto the nearest enemy biker.
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/runtime/Component.h"

namespace engine {
class Button;
}
namespace game {
class GunshipController;
class EnemiesController;
}  // namespace game

namespace app {

class AutoPlayer : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> Start;
  // The other panel buttons it presses when they are up, the first shown one first.
  std::vector<engine::Ref<engine::Button>> PanelButtons;
  engine::Ref<game::GunshipController> Gun;
  engine::Ref<game::EnemiesController> Enemies;
  float StartDelay = 0.5f;  // real seconds a panel is up before its button is pressed
  float Gain = 0.3f;        // finger pixels per pixel of aiming error, each frame
  bool Fire = true;         // false: it only presses buttons
  bool PressPanelButtons = true;  // false: it presses start only (pictures of the end panel)

  void Tick() override;
  void OnDisable() override;
  bool Started() const { return _started; }
  int Presses() const { return _presses; }

 private:
  // The button a person would press now: on a shown panel, and the topmost one at its centre.
  engine::Button* ShownButton() const;
  void Press(engine::Button& button);
  void Aim();

  static constexpr int kFinger = 7;
  engine::Ref<engine::Button> _seen;
  float _waited = 0.0f;
  bool _started = false;
  bool _fingerDown = false;
  int _presses = 0;
  engine::Vector2 _finger{270.0f, 300.0f};
};

}  // namespace app
