/*
 * Blows a model into pieces and puts it together again. Creation records the local placement of
 * each part, exploding frees the parts as moving bodies and pushes them, and enabling the object
 * gathers them back. Placements are matched to parts by index, so the order of Parts must not
 * change after creation.
 */
#include "gunship/ExplosionMaker.h"

#include "platform/runtime/Fields.h"
#include "platform/runtime/SceneObject.h"
#include "platform/services/Random.h"

namespace game {

void ExplosionMaker::OnCreate() {
  _oPos.clear();
  _oRot.clear();
  for (const auto& part : Parts) {
    engine::Rigidbody* body = part.Get();
    // An empty slot still gets an entry, which keeps the indices of the three lists in step.
    _oPos.push_back(body ? body->transform().LocalPosition() : engine::Vector3::Zero());
    _oRot.push_back(body ? body->transform().LocalRotation() : engine::Quaternion::Identity());
  }
  std::vector<engine::ParticleEffect*> effects;
  sceneObject().GetComponentsInChildren<engine::ParticleEffect>(effects);
  _explosionPs.assign(effects.begin(), effects.end());
}

void ExplosionMaker::OnEnable() { SetRbs(false); }

void ExplosionMaker::SetRbs(bool active) {
  for (const auto& part : Parts) {
    engine::Rigidbody* body = part.Get();
    if (!body) continue;
    // Gathered parts become direct children of this object, so the recorded local placements fit
    // parts that began as such.
    body->transform().SetParent(active ? nullptr : &transform(), true);
    body->SetKinematic(!active);
  }
  if (!active) ResetTransforms();
}

void ExplosionMaker::ResetTransforms() {
  for (size_t i = 0; i < Parts.size() && i < _oPos.size(); ++i) {
    engine::Rigidbody* body = Parts[i].Get();
    if (!body) continue;
    body->transform().SetLocalPosition(_oPos[i]);
    body->transform().SetLocalRotation(_oRot[i]);
  }
}

void ExplosionMaker::Explode() {
  SetRbs(true);
  // A seeded explosion borrows the shared generator and puts its state back afterwards, leaving
  // other draws undisturbed. The first one starts from the seed and later ones carry on from
  // _random, so they differ from each other but follow a repeatable sequence. With seed 0 the
  // draws come from the shared state.
  const engine::Random::State game = engine::Random::GetState();
  if (RandomSeed != 0) {
    if (!_randomReady)
      engine::Random::InitState(RandomSeed);
    else
      engine::Random::SetState(_random);
    _randomReady = true;
  }
  const engine::Vector3 centre = PointOfImpact ? PointOfImpact->transform().Position() : transform().Position();
  for (const auto& part : Parts) {
    engine::Rigidbody* body = part.Get();
    if (!body) continue;
    // Radius 0: full strength whatever the distance; a force over one physics step.
    body->AddExplosionForce(ExplosionStr, centre + engine::Random::InsideUnitSphere() * 0.35f, 0.0f, 0.0f,
                            engine::ForceMode::Force);
  }
  if (RandomSeed != 0) {
    _random = engine::Random::GetState();
    engine::Random::SetState(game);
  }
  for (const auto& effect : _explosionPs) {
    if (engine::ParticleEffect* p = effect.Get()) p->Play();
  }
}

void ExplosionMaker::Fields(engine::FieldVisitor& v) { v.References("Parts", Parts, engine::kRequired); }

}  // namespace game
