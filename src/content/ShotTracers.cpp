#include "content/ShotTracers.h"

#include "platform/base/Time.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/runtime/SceneObject.h"

namespace content {

void ShotTracers::Land() {
  // A tracer at its end puts its projectile away, with the hit sparks where the shot struck.
  for (size_t i = 0; i < _flights.size() && i < Tracers.size(); ++i) {
    Flight& flight = _flights[i];
    game::Trace* tracer = Tracers[i].Get();
    if (!flight.live || !tracer) continue;
    flight.secondsLeft -= engine::Time::DeltaTime();
    if (flight.secondsLeft > 0.0f) continue;
    flight.live = false;
    ++_arrivals;
    game::Projectile* projectile = i < Projectiles.size() ? Projectiles[i].Get() : nullptr;
    if (!projectile) continue;
    if (flight.struck) {
      projectile->PlayHitAnim();
    } else {
      projectile->TurnOff();
    }
  }
}

void ShotTracers::Tick() {
  _flights.resize(Tracers.size());
  Land();
  game::GunshipController* gun = Gun.Get();
  if (gun) {
    MuzzleFlash = gun->_nozzleFireParticle;
    Impact = gun->_explosionParticle;
  }
  engine::ParticleEffect* flash = MuzzleFlash.Get();
  if (!flash) return;
  if (!(_watched == MuzzleFlash)) {
    // A new flash: its first emission is a shot of its own.
    _watched = MuzzleFlash;
    _wasEmitting = false;
    _lastTime = 0.0f;
  }
  const bool emitting = flash->IsEmitting();
  const float time = flash->PlaybackTime();
  // A shot plays the flash from its start: it begins emitting, or its cycle time goes back.
  const bool shot = emitting && (!_wasEmitting || time < _lastTime);
  _wasEmitting = emitting;
  _lastTime = time;
  // The gun moves the impact to the struck point and plays it in the same tick as the shot, after
  // the effect's own tick: a struck shot finds it emitting at the very start of its cycle.
  engine::ParticleEffect* impact = Impact.Get();
  const bool struck = impact && impact->IsEmitting() && impact->PlaybackTime() == 0.0f;
  if (!shot || Tracers.empty()) return;
  ++_shots;
  const engine::Vector3 start = flash->transform().Position();
  engine::Vector3 end = start;
  if (struck) {
    end = impact->transform().Position();
  } else if (engine::SceneObject* crosshair = Crosshair.Get()) {
    end = start + (crosshair->transform().Position() - start).Normalized() * MissDistance;
  }
  const size_t slot = _next % Tracers.size();
  game::Trace* tracer = Tracers[slot].Get();
  _next = (_next + 1) % Tracers.size();
  if (!tracer) return;
  tracer->Play(start, end);
  const float speed = tracer->_speed > 0.0f ? tracer->_speed : 1.0f;
  _flights[slot] = {engine::Vector3::Distance(start, end) / speed, struck, true};
  // The streak starts at the muzzle, never from where this tracer's last flight ended.
  if (auto* trail = tracer->GetComponent<engine::TrailRenderer>()) trail->Clear();
  if (slot < Projectiles.size()) {
    if (game::Projectile* projectile = Projectiles[slot].Get()) projectile->TurnOn(true);
  }
}

}  // namespace content
