#pragma once
// A shot's visible projectile: shows or hides its model with its trails and plays its hit effect.
// Trails switch on one frame after TurnOn and keep emitting a quarter of a second after TurnOff,
// so a ribbon neither starts from the last shot's position nor stops short.
#include <vector>

#include "platform/effects/ParticleEffect.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/runtime/Component.h"

namespace game {

class Projectile : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> Model;
  engine::Ref<engine::ParticleEffect> HitPs;

  void TurnOn(bool withTrail);
  void TurnOff();
  engine::Routine SetTrailAnim(bool active);
  void PlayHitAnim();
  void SetTrailState(bool active);

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnFirstFrame() override;

  int TrailCount() const { return static_cast<int>(_trails.size()); }

 private:
  std::vector<engine::Ref<engine::TrailRenderer>> _trails;
};

}  // namespace game
