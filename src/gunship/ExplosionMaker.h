#pragma once
// Blows a model built from rigid parts apart: on Explode the parts are released, pushed away from
// near an impact point and the model's effects play. Enabling the model again snaps every part
// back into place, held still.
#include <vector>

#include "platform/effects/ParticleEffect.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Component.h"

namespace game {

class ExplosionMaker : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Rigidbody>> Parts;  // direct children of this object
  engine::Ref<engine::SceneObject> PointOfImpact;
  float ExplosionStr = 0.0f;

  void CheckReferences(engine::SceneCheck& check) const override;
  void OnCreate() override;
  void OnEnable() override;
  void Explode();

 private:
  void SetRbs(bool active);
  void ResetTransforms();

  std::vector<engine::Vector3> _oPos;
  std::vector<engine::Quaternion> _oRot;
  std::vector<engine::Ref<engine::ParticleEffect>> _explosionPs;
};

}  // namespace game
