#pragma once
// Lets a collider on one scene object pass damage on to the damage target on another.
#include "core/IDamageable.h"
#include "platform/runtime/Component.h"

namespace game {

class DamageableAdapter : public engine::Behaviour, public IDamageable {
 public:
  engine::Ref<engine::SceneObject> _damageable;

  void OnCreate() override;
  void TakeDamage(float damage) override;

 private:
  IDamageable* _gameObjectDamageable = nullptr;
  engine::Ref<engine::Component> _target;  // keeps the lookup honest if the target goes away
};

}  // namespace game
