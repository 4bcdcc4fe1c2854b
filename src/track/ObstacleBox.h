#pragma once
// One box part of an obstacle: its burst effect, its visible part and its solid collider. The
// obstacle switches them; the box has no behaviour of its own.
#include "platform/effects/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Component.h"

namespace game {

class ObstacleBox : public engine::Behaviour {
 public:
  engine::Ref<engine::ParticleEffect> ExplosionPs;
  engine::Ref<engine::SceneObject> BoxParent;
  engine::Ref<engine::Collider> BoxCollider;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
