#include "content/ShotTracers.h"

#include "platform/effects/TrailRenderer.h"
#include "platform/runtime/SceneObject.h"

namespace content {

void ShotTracers::Tick() {
  engine::ParticleEffect* flash = MuzzleFlash.Get();
  if (!flash) return;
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
  game::Trace* tracer = Tracers[_next % Tracers.size()].Get();
  _next = (_next + 1) % Tracers.size();
  if (!tracer) return;
  tracer->Play(start, end);
  // The streak starts at the muzzle, never from where this tracer's last flight ended.
  if (auto* trail = tracer->GetComponent<engine::TrailRenderer>()) trail->Clear();
}

}  // namespace content
