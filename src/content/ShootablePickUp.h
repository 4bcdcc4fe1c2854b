#pragma once
// What makes a pickup on the road worth shooting: when it is handed out it renews itself (model and
// glow back, a coin shifted to a random lane, a chest's lid shut), and the first hit collects it,
// paying a coin's value into the wallet or opening the chest. Later hits in the same life do nothing.
#include <cstdint>

#include "core/IDamageable.h"
#include "platform/runtime/Component.h"

namespace game {
class PickUp;
class CoinPickUp;
class Chest;
}  // namespace game

namespace content {

class ShootablePickUp : public engine::Behaviour, public game::IDamageable {
 public:
  engine::Ref<game::PickUp> PickUp;
  engine::Ref<game::Chest> Chest;        // a chest pays through its own opening
  engine::Ref<engine::SceneObject> Lid;  // shut again on renewal
  int32_t Coins = 5;                     // what a coin pays
  float MaxLocalX = 0.0f;                // a coin's lanes: [-MaxLocalX, +MaxLocalX]

  void OnEnable() override;
  void TakeDamage(float damage) override;

  bool Collected() const { return _collected; }

 private:
  bool _collected = false;
};

}  // namespace content
