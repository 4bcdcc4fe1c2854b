#pragma once
// A dead rider flying off: a hidden copy of a ragdoll template rides under the biker, and on
// death is detached, shown and kicked at its pelvis, usually in a random direction and with a set
// chance towards the player's camera. The copy is destroyed a few seconds after the biker is put
// away.
#include "platform/math/Vector3.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Template.h"

namespace game {

class Ragdoll : public engine::Behaviour {
 public:
  engine::Template _ragdollTemplate;  // one rigid body of it sits on an object tagged "Pelvis"
  float _destroyDelay = 5.0f;
  float _forcePower = 2.0f;
  float _cameraForceChance = 30.0f;  // percent
  engine::Vector3 _scale = engine::Vector3::One();

  void Create();
  void Activate();
  void Delete();
  void Throw();

  engine::SceneObject* Copy() const { return _ragdoll.Get(); }
  engine::Rigidbody* Pelvis() const { return _pelvisRigidBody.Get(); }

  void CheckReferences(engine::SceneCheck& check) const override;

 private:
  engine::Ref<engine::SceneObject> _ragdoll;
  engine::Ref<engine::Rigidbody> _pelvisRigidBody;
};

}  // namespace game
