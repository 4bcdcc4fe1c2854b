/*
 * Finds its damage target once, at creation, and forwards each hit to it while that component
 * exists.
 */
#include "movement/DamageableAdapter.h"

#include "platform/runtime/SceneObject.h"

namespace game {

void DamageableAdapter::OnCreate() {
  _gameObjectDamageable = nullptr;
  _target.Reset();
  engine::SceneObject* target = _damageable.Get();
  if (!target) return;
  for (const auto& c : target->Components()) {
    // The first living component that takes damage wins, so component order decides when the
    // object has several.
    if (auto* d = dynamic_cast<IDamageable*>(c.get()); d && c->IsAlive()) {
      _gameObjectDamageable = d;
      _target = c.get();
      return;
    }
  }
}

void DamageableAdapter::TakeDamage(float damage) {
  // With nothing to pass it to, the damage is dropped.
  if (!_gameObjectDamageable || !_target) return;
  _gameObjectDamageable->TakeDamage(damage);
}

}  // namespace game
