#pragma once
// A roadside crusher: whatever damageable body runs into it takes 100 damage, and after a set
// number of crushes it switches itself off. Enabling it again starts a fresh count.
#include <cstdint>

#include "platform/effects/ParticleEffect.h"
#include "platform/runtime/Component.h"

namespace game {

class EnemyObstacle : public engine::Behaviour {
 public:
  static constexpr float kCrushDamage = 100.0f;

  engine::Ref<engine::ParticleEffect> _crushEffect;
  int32_t _maxCrushesCount = 5;

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnContactBegin(const engine::Contact& contact) override;

  int32_t Crushes() const { return _crushes; }

 private:
  int32_t _crushes = 0;
};

}  // namespace game
