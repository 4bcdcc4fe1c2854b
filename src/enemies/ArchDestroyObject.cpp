/*
 * Turns a hit into the fall of the arch: TakeDamage runs Destroy, which starts the particles and
 * the animator trigger before switching its own object off. A missing particle or animator
 * reference skips just that step.
 */
#include "enemies/ArchDestroyObject.h"

#include "platform/runtime/Fields.h"
#include "platform/services/Haptics.h"

namespace game {

void ArchDestroyObject::TakeDamage(float /*damage*/) {
  Destroy();
  engine::Haptics::Impact(engine::HapticStrength::Heavy);
}

void ArchDestroyObject::Destroy() {
  if (engine::ParticleEffect* particles = _destroyParticles.Get()) particles->Play();
  if (engine::Animator* animator = _archAnimator.Get()) {
    if (_side == ArchSide::Right) {
      animator->SetTrigger("RightFall");
    } else if (_side == ArchSide::Left) {
      animator->SetTrigger("LeftFall");
    }
  }
  sceneObject().SetActive(false);
}

void ArchDestroyObject::Fields(engine::FieldVisitor& v) {
  v.Reference("_archAnimator", _archAnimator, engine::kRequired);
  v.Reference("_destroyParticles", _destroyParticles, engine::kRequired);
}

}  // namespace game
