#include "enemies/ArchDestroyObject.h"

#include "platform/runtime/SceneCheck.h"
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

void ArchDestroyObject::CheckReferences(engine::SceneCheck& check) const {
  check.Require(_archAnimator, "_archAnimator");
  check.Require(_destroyParticles, "_destroyParticles");
}

}  // namespace game
