#pragma once
// The gun's tracers: every time the muzzle flash starts over (one shot), the next tracer of a
// small ring flies from the muzzle to where the shot struck, or far down the line of fire when it
// struck nothing, drawing a short streak (its trail) on the way.
#include <vector>

#include "gunship/Trace.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/runtime/Component.h"

namespace content {

class ShotTracers : public engine::Behaviour {
 public:
  engine::Ref<engine::ParticleEffect> MuzzleFlash;
  engine::Ref<engine::ParticleEffect> Impact;  // placed where a shot strikes
  engine::Ref<engine::SceneObject> Crosshair;  // on the line of fire
  std::vector<engine::Ref<game::Trace>> Tracers;
  float MissDistance = 90.0f;  // how far a tracer flies that hits nothing

  void Tick() override;

  int Shots() const { return _shots; }

 private:
  bool _wasEmitting = false;
  float _lastTime = 0.0f;
  size_t _next = 0;
  int _shots = 0;
};

}  // namespace content
