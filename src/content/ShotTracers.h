#pragma once
// The gun's tracers: every time the muzzle flash starts over (one shot), the next tracer of a
// small ring flies from the muzzle to where the shot struck, or far down the line of fire when it
// struck nothing, drawing a short streak (its trail) on the way; its projectile shows for the
// flight and, where the shot struck, plays its hit sparks on arrival. It watches whichever flash
// and impact the gun holds at the moment, so a tuning panel that swaps them keeps the tracers flying.
#include <vector>

#include "gunship/GunshipController.h"
#include "gunship/Projectile.h"
#include "gunship/Trace.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/runtime/Component.h"

namespace content {

class ShotTracers : public engine::Behaviour {
 public:
  engine::Ref<game::GunshipController> Gun;  // its flash and impact are watched when set
  engine::Ref<engine::ParticleEffect> MuzzleFlash;
  engine::Ref<engine::ParticleEffect> Impact;  // placed where a shot strikes
  engine::Ref<engine::SceneObject> Crosshair;  // on the line of fire
  std::vector<engine::Ref<game::Trace>> Tracers;
  std::vector<engine::Ref<game::Projectile>> Projectiles;  // one a tracer, on its object
  float MissDistance = 90.0f;                              // how far a tracer flies that hits nothing

  void Tick() override;

  int Shots() const { return _shots; }
  int Arrivals() const { return _arrivals; }

 private:
  engine::Ref<engine::ParticleEffect> _watched;  // the flash seen last tick
  bool _wasEmitting = false;
  float _lastTime = 0.0f;
  size_t _next = 0;
  int _shots = 0;
  int _arrivals = 0;
  struct Flight {
    float secondsLeft = 0.0f;  // the tracer flies at its speed in game time
    bool struck = false;
    bool live = false;
  };
  std::vector<Flight> _flights;  // one a tracer
  void Land();
};

}  // namespace content
