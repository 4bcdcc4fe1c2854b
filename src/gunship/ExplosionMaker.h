#pragma once
// Blows a model built from rigid parts apart: on Explode the parts are released, pushed away from
// near an impact point and the model's effects play. Enabling the model again snaps every part
// back into place, held still.
#include <cstdint>
#include <vector>

#include "platform/effects/ParticleEffect.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Component.h"
#include "platform/services/Random.h"

namespace game {

class ExplosionMaker : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Rigidbody>> Parts;  // direct children of this object
  engine::Ref<engine::SceneObject> PointOfImpact;
  float ExplosionStr = 0.0f;
  // 0: the blast's scatter comes from the game's random source; any other value gives the blast
  // a stream of its own, so a wreck's pieces never move the game's dice.
  uint32_t RandomSeed = 0;

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnEnable() override;
  void Explode();
  // What enabling does: every part back in place, held still (for a model put away while its
  // parent is inactive, where enabling it would not reach it).
  void Reassemble() { SetRbs(false); }

 private:
  void SetRbs(bool active);
  void ResetTransforms();

  std::vector<engine::Vector3> _oPos;
  std::vector<engine::Quaternion> _oRot;
  std::vector<engine::Ref<engine::ParticleEffect>> _explosionPs;
  engine::Random::State _random{};
  bool _randomReady = false;
};

}  // namespace game
