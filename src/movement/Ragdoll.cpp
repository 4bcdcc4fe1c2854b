#include "movement/Ragdoll.h"

#include <vector>

#include "gunship/Copter.h"
#include "movement/PathFollower.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneCheck.h"
#include "platform/services/Random.h"

namespace game {

using engine::Vector3;

void Ragdoll::Create() {
  if (!_ragdollTemplate) return;
  engine::SceneObject& copy = scene().Instantiate(_ragdollTemplate, &transform());
  copy.transform().SetLocalScale(_scale);
  copy.SetActive(false);
  _ragdoll = copy;
  _pelvisRigidBody.Reset();
  std::vector<engine::Rigidbody*> bodies;
  copy.GetComponentsInChildren<engine::Rigidbody>(bodies, true);
  for (engine::Rigidbody* body : bodies) {
    if (body->sceneObject().CompareTag("Pelvis")) {
      _pelvisRigidBody = body;
      break;
    }
  }
}

void Ragdoll::Activate() {
  engine::SceneObject* copy = _ragdoll.Get();
  if (!copy) return;
  copy->transform().SetParent(nullptr, true);
  copy->SetActive(true);
  Throw();
}

void Ragdoll::Throw() {
  engine::Rigidbody* pelvis = _pelvisRigidBody.Get();
  if (!_ragdoll || !pelvis) return;
  const float r = engine::Random::Range(0.0f, 100.0f);
  Vector3 impulse;
  if (r > _cameraForceChance) {
    impulse = engine::Random::OnUnitSphere() * _forcePower;
  } else {
    engine::Camera* camera = Copter::CopterCamera.Get();
    if (!camera) camera = engine::Camera::Main();
    const Vector3 local = camera ? camera->transform().LocalPosition() : Vector3::Zero();
    const Vector3 c = local + Vector3(0.0f, -1.0f, 0.0f) * PathFollower::PlayerSpeed;
    const Vector3 aim = transform().TransformPoint(c);
    // A point that coincides with the biker has no direction: the impulse is zero.
    impulse = (aim - transform().Position()).Normalized() * _forcePower;
  }
  pelvis->AddForce(impulse, engine::ForceMode::Impulse);
}

void Ragdoll::Delete() {
  if (engine::SceneObject* copy = _ragdoll.Get()) scene().Destroy(*copy, _destroyDelay);
}

void Ragdoll::CheckReferences(engine::SceneCheck& check) const { check.Require(_ragdollTemplate, "_ragdollTemplate"); }

}  // namespace game
