#pragma once
// The built-in player of headless runs: it presses start, keeps a finger on the screen so the gun
// fires, and drags it to bring the crosshair onto the nearest enemy biker.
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
  engine::Ref<game::GunshipController> Gun;
  engine::Ref<game::EnemiesController> Enemies;
  float StartDelay = 0.5f;  // seconds before pressing start
  float Gain = 0.3f;        // finger pixels per pixel of aiming error, each frame
  bool Fire = true;         // false: it only presses start

  void Tick() override;
  bool Started() const { return _started; }

 private:
  static constexpr int kFinger = 7;
  float _waited = 0.0f;
  bool _started = false;
  engine::Vector2 _finger{270.0f, 300.0f};
};

}  // namespace app
