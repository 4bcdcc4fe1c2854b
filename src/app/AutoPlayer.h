#pragma once
// The built-in player of headless runs: it presses start, keeps a finger on the screen so the gun
// fires, and drags it to bring the crosshair onto the nearest enemy biker.
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Component.h"

namespace engine {
class Button;
}
namespace engine {
class Camera;
}
namespace game {
class GunshipController;
class EnemiesController;
class LootObject;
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
  float LootRange = 60.0f;  // how far ahead it shoots at coins when no biker is in sight

  void OnFirstFrame() override;
  void Tick() override;
  bool Started() const { return _started; }

 private:
  bool AimAtLoot(const engine::Camera& camera, engine::Vector3& aim) const;

  static constexpr int kFinger = 7;
  std::vector<engine::Ref<game::LootObject>> _loot;  // the stage's coins
  float _waited = 0.0f;
  bool _started = false;
  engine::Vector2 _finger{270.0f, 300.0f};
};

}  // namespace app
