/*
 * Each tick either returns while the effect still emits or has live particles, or hands its object
 * to the scene for destruction.
 */
#include "platform/effects/AutoDestroyEffect.h"

#include "platform/effects/ParticleEffect.h"
#include "platform/runtime/Scene.h"

namespace engine {

void AutoDestroyEffect::Tick() {
  const ParticleEffect* effect = GetComponent<ParticleEffect>();
  if (effect && effect->IsPlaying()) return;
  scene().Destroy(sceneObject());
}

}  // namespace engine
