/*
 * Collects the trails below this object once, then switches model, trails and hit effect together.
 * TurnOn and TurnOff change the model at once but leave the trails to a short routine, and a hit
 * plays its effect and then turns the projectile off.
 */
#include "gunship/Projectile.h"
#include "platform/runtime/Fields.h"

namespace game {

void Projectile::OnCreate() {
  std::vector<engine::TrailRenderer*> found;
  sceneObject().GetComponentsInChildren(found, true);
  _trails.assign(found.begin(), found.end());
  SetTrailState(false);
}

void Projectile::OnFirstFrame() {
  if (Model) Model->SetActive(false);
}

void Projectile::SetTrailState(bool active) {
  for (const auto& trail : _trails) {
    if (trail) trail->Emitting = active;
  }
}

void Projectile::TurnOn(bool withTrail) {
  if (Model) Model->SetActive(true);
  if (HitPs) HitPs->Stop();
  // Without a trail, the emitting state is left as it was.
  if (withTrail) StartRoutine(SetTrailAnim(true));
}

void Projectile::TurnOff() {
  if (Model) Model->SetActive(false);
  StartRoutine(SetTrailAnim(false));
}

engine::Routine Projectile::SetTrailAnim(bool active) {
  if (active) {
    co_await engine::NextFrame{};
  } else {
    // The model is already hidden while the trails emit for this last quarter second.
    co_await engine::WaitSeconds{0.25f};
  }
  SetTrailState(active);
}

void Projectile::PlayHitAnim() {
  if (HitPs) HitPs->Play();
  TurnOff();
}

void Projectile::Fields(engine::FieldVisitor& v) {
  v.Reference("Model", Model, engine::kRequired);
  v.Reference("HitPs", HitPs, engine::kRequired);
}

}  // namespace game
