#pragma once
// A dead rider flying off: a hidden copy of a ragdoll template rides under the biker, and on
// death is detached, shown and kicked at its pelvis, usually in a random direction and with a set
// chance towards the player's camera. A few seconds after the biker is put away the copy is put
// away too: hidden and back under the biker, where a later spawn finds it again. The first life
// makes a few copies, and later ones make another only while every copy the biker has is still
// flying, so a biker that keeps respawning makes no new ones.
#include <vector>

#include "platform/math/Quaternion.h"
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

  // Readies a hidden copy under the biker, in the template's pose: the one still waiting, else
  // one put away, else a new one.
  void Create();
  void Activate();
  // Puts the thrown copy away after the delay; a copy never thrown stays ready.
  void Delete();
  void Throw();

  engine::SceneObject* Copy() const { return _ragdoll.Get(); }
  engine::Rigidbody* Pelvis() const { return _pelvisRigidBody.Get(); }
  // Copies made so far that still exist, flying or put away.
  size_t CopyCount() const;

  void Fields(engine::FieldVisitor& v) override;

 private:
  struct PartPose {
    engine::Ref<engine::SceneObject> part;
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 scale;
  };
  struct Kept {
    engine::Ref<engine::SceneObject> copy;
    engine::Ref<engine::Rigidbody> pelvis;
    std::vector<PartPose> pose;  // every object below the copy's root, as the template made it
    bool leaving = false;        // thrown, and its put-away is on its way
  };

  Kept* MakeCopy();
  Kept* PutAwayCopy();
  Kept* KeptOf(const engine::SceneObject* copy);
  void Ready(Kept& kept);

  std::vector<Kept> _copies;
  engine::Ref<engine::SceneObject> _ragdoll;
  engine::Ref<engine::Rigidbody> _pelvisRigidBody;
};

}  // namespace game
