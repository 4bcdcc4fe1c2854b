#pragma once
// A turret's bullet: it flies straight on at its speed under physics and, at its first contact,
// shows its hit effect there, leaves its detached children in the world, deals 100 damage to
// what it struck (when that is damageable) and is gone. Unspent, it is gone after 5 seconds.
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Template.h"

namespace game {

class TurretBullet : public engine::Behaviour {
 public:
  static constexpr float kDamage = 100.0f;
  static constexpr float kLifetime = 5.0f;

  float speed = 15.0f;
  float hitOffset = 0.0f;
  bool UseFirePointRotation = false;
  engine::Vector3 rotationOffset;
  engine::Template hit;
  engine::Template flash;
  engine::Ref<engine::Rigidbody> rb;
  std::vector<engine::Ref<engine::SceneObject>> Detached;

  void CheckReferences(engine::SceneCheck& check) const override;
  void OnFirstFrame() override;
  void PhysicsStep() override;
  void OnContactBegin(const engine::Contact& contact) override;

  bool HasHit() const { return _hasHit; }

 private:
  // How long the effect's particle effect (on its root, else its first child) runs; 0 if none.
  static float EffectDuration(const engine::SceneObject& effect);

  bool _hasHit = false;
};

}  // namespace game
