#pragma once
// The visual shell of a collectable on the road: its model, the glow while it can be taken and
// the burst when it is. Removing it hides it at once and deactivates it 1.5 s later, so the burst
// and the fading glow can play out.
#include "platform/effects/ParticleEffect.h"
#include "platform/runtime/Component.h"

namespace game {

class PickUp : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> Model;
  engine::Ref<engine::ParticleEffect> GlowPs;
  engine::Ref<engine::ParticleEffect> CollectPs;

  void Init();
  void Pick();
  void RemoveVisuals();

  engine::Routine DelayDeactivation(float dur);
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
