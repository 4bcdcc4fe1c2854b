/*
 * Switches a collectable between its shown and taken states: Init undoes what RemoveVisuals did,
 * and a per-frame routine finishes a removal by deactivating the whole object.
 */
#include "track/PickUp.h"

#include "platform/runtime/Fields.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"

namespace game {

void PickUp::Init() {
  // A countdown left from an earlier removal would otherwise switch the reused object off in the
  // middle of its new use.
  StopAllRoutines();
  if (engine::SceneObject* model = Model.Get()) model->SetActive(true);
  if (engine::ParticleEffect* glow = GlowPs.Get()) glow->SetEmission(true);
}

void PickUp::Pick() {
  if (engine::ParticleEffect* collect = CollectPs.Get()) collect->Play();
  RemoveVisuals();
}

void PickUp::RemoveVisuals() {
  if (engine::SceneObject* model = Model.Get()) model->SetActive(false);
  if (engine::ParticleEffect* glow = GlowPs.Get()) glow->SetEmission(false);
  // On an object already inactive in the scene there is nothing left to deactivate, so no
  // countdown is started.
  if (sceneObject().ActiveInHierarchy()) StartRoutine(DelayDeactivation(1.5f));
}

engine::Routine PickUp::DelayDeactivation(float dur) {
  float t = 0.0f;
  while (t < dur) {
    t += engine::Time::DeltaTime();
    co_await engine::NextFrame{};
  }
  sceneObject().SetActive(false);
}

void PickUp::Fields(engine::FieldVisitor& v) {
  v.Reference("Model", Model, engine::kRequired);
  v.Reference("GlowPs", GlowPs, engine::kRequired);
  v.Reference("CollectPs", CollectPs, engine::kRequired);
}

}  // namespace game
