#pragma once
// A turret's bullet: it flies straight on at its speed under physics and, at its first contact,
// shows its hit effect there, leaves its detached children in the world, deals 100 damage to
// what it struck (when that is damageable) and is gone. Unspent, it is gone after 5 seconds.
// Gone means retired to the scene's spawn pool, which hands it out again as a new bullet (one
// that left children behind is destroyed instead).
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

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFirstFrame() override;
  void PhysicsStep() override;
  void OnContactBegin(const engine::Contact& contact) override;

  bool HasHit() const { return _hasHit; }

 private:
  // How long the effect's particle effect (on its root, else its first child) runs; 0 if none.
  static float EffectDuration(const engine::SceneObject& effect);

  // Takes it out of play: back to the pool when it can be used again, else destroyed.
  void Leave(float delay);

  bool _hasHit = false;
  // What a hit changes, as the template made it, for the next time it is fired.
  float _launchSpeed = 0.0f;
  uint32_t _launchConstraints = 0;
};

}  // namespace game
