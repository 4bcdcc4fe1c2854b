#include "movement/Ragdoll.h"

#include <algorithm>

#include "gunship/Copter.h"
#include "movement/PathFollower.h"
#include "platform/runtime/Fields.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Scene.h"
#include "platform/services/Random.h"

namespace game {

using engine::SceneObject;
using engine::Vector3;

namespace {

// A biker's first life makes the copies it is likely to need at once (dead riders of lives that
// follow each other quickly still flying while the next life's waits), so later lives in the
// middle of a stage make none; room is kept for one more.
constexpr size_t kCopiesMadeFirst = 3;
constexpr size_t kCopiesRoom = 4;

// Hides a thrown copy once the delay is over and takes it home, under its biker; a copy whose
// biker is gone has no home and is destroyed. It runs on a component of the copy, so it lasts
// as long as the copy, whatever happens to the biker.
engine::Routine PutAwayAfter(float delay, engine::Ref<SceneObject> copy, engine::Ref<SceneObject> home) {
  co_await engine::WaitSeconds{delay};
  SceneObject* c = copy.Get();
  if (!c) co_return;
  c->SetActive(false);
  if (SceneObject* h = home.Get()) {
    c->transform().SetParent(&h->transform(), false);
  } else {
    c->scene().Destroy(*c);
  }
}

}  // namespace

size_t Ragdoll::CopyCount() const {
  return static_cast<size_t>(
      std::count_if(_copies.begin(), _copies.end(), [](const Kept& k) { return static_cast<bool>(k.copy); }));
}

void Ragdoll::Create() {
  if (!_ragdollTemplate) return;
  if (_copies.empty()) {
    _copies.reserve(kCopiesRoom);
    for (size_t i = 0; i < kCopiesMadeFirst; ++i) MakeCopy();
  }
  Kept* kept = PutAwayCopy();
  if (!kept) kept = MakeCopy();
  Ready(*kept);
}

Ragdoll::Kept* Ragdoll::MakeCopy() {
  SceneObject& copy = scene().Instantiate(_ragdollTemplate, &transform());
  copy.transform().SetLocalScale(_scale);
  copy.SetActive(false);
  _copies.push_back(Kept{copy, nullptr, {}, false});
  Kept& kept = _copies.back();
  // The pose a later life starts from: the root as it sits under the biker, every part below it.
  struct Walk {
    static void Record(engine::Transform& t, std::vector<PartPose>& out) {
      out.push_back({t.sceneObject(), t.LocalPosition(), t.LocalRotation(), t.LocalScale()});
      for (size_t i = 0; i < t.ChildCount(); ++i) Record(t.Child(i), out);
    }
  };
  Walk::Record(copy.transform(), kept.pose);
  std::vector<engine::Rigidbody*> bodies;
  copy.GetComponentsInChildren<engine::Rigidbody>(bodies, true);
  for (engine::Rigidbody* body : bodies) {
    if (body->sceneObject().CompareTag("Pelvis")) {
      kept.pelvis = body;
      break;
    }
  }
  return &kept;
}

Ragdoll::Kept* Ragdoll::PutAwayCopy() {
  // Copies destroyed from outside are forgotten.
  std::erase_if(_copies, [](const Kept& k) { return !k.copy; });
  // The one readied last comes first: when it was never thrown, it is still waiting.
  if (Kept* current = KeptOf(_ragdoll.Get()); current && !current->copy->ActiveSelf()) return current;
  for (Kept& k : _copies) {
    if (!k.copy->ActiveSelf()) return &k;
  }
  return nullptr;
}

Ragdoll::Kept* Ragdoll::KeptOf(const SceneObject* copy) {
  if (!copy) return nullptr;
  for (Kept& k : _copies) {
    if (k.copy.Get() == copy) return &k;
  }
  return nullptr;
}

void Ragdoll::Ready(Kept& kept) {
  SceneObject& copy = *kept.copy;
  copy.transform().SetParent(&transform(), false);
  for (const PartPose& p : kept.pose) {
    SceneObject* part = p.part.Get();
    if (!part) continue;
    part->transform().SetLocalPosition(p.position);
    part->transform().SetLocalRotation(p.rotation);
    part->transform().SetLocalScale(p.scale);
  }
  kept.leaving = false;
  if (sceneObject().ActiveInHierarchy()) {
    // Switched on and off once under the biker, the way a copy made for each life used to start:
    // physics sees the same bodies come and go at a spawn, which keeps seeded runs as they were
    // (the broadphase's tree, and with it the order of pairs, remembers them).
    copy.SetActive(true);
    copy.SetActive(false);
  }
  _ragdoll = copy;
  _pelvisRigidBody = kept.pelvis;
}

void Ragdoll::Activate() {
  SceneObject* copy = _ragdoll.Get();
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
  SceneObject* copy = _ragdoll.Get();
  if (!copy || !copy->ActiveSelf()) return;  // never thrown: it stays ready under the biker
  Kept* kept = KeptOf(copy);
  if (!kept || kept->leaving) return;
  kept->leaving = true;
  engine::Component* keeper = kept->pelvis.Get();
  if (!keeper) keeper = copy->GetComponentInChildren<engine::Component>();
  if (keeper && keeper->StartRoutine(PutAwayAfter(_destroyDelay, *copy, sceneObject()))) return;
  // Nothing in the copy can keep the time: it is destroyed after the delay instead.
  scene().Destroy(*copy, _destroyDelay);
}

void Ragdoll::Fields(engine::FieldVisitor& v) { v.Reference("_ragdollTemplate", _ragdollTemplate, engine::kRequired); }

}  // namespace game
