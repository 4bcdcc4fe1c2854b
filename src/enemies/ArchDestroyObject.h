#pragma once
// A shootable part of an arch over the road: any hit makes it vanish in a burst of particles and
// tips the arch to its side through the arch's animator ("LeftFall" or "RightFall").
#include "enemies/ArchSide.h"
#include "core/IDamageable.h"
#include "platform/animation/Animator.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/runtime/Component.h"

namespace game {

class ArchDestroyObject : public engine::Behaviour, public IDamageable {
 public:
  engine::Ref<engine::Animator> _archAnimator;
  engine::Ref<engine::ParticleEffect> _destroyParticles;
  ArchSide _side = ArchSide::Left;

  // The amount is ignored: any hit brings the arch down.
  void TakeDamage(float damage) override;
  void Destroy();
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
