/*
 * Passes a component's requests to the systems that carry them out. Routine calls go through the
 * owner's scene to the world's scheduler, while a behaviour's switches set their own flag first
 * and then tell the scene, returning early when nothing changes. Sleepers gathered in a WakeList
 * re-enter ticking through Wake.
 */
#include "platform/runtime/Component.h"

#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/World.h"

namespace engine {

Scene& Component::scene() const { return owner_->scene(); }

RoutineHandle Component::StartRoutine(Routine routine) {
  if (destroyed_) return {};
  return scene().world().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { scene().world().Routines().Stop(handle); }

void Component::StopAllRoutines() { scene().world().Routines().StopAll(*this); }

bool Component::IsRoutineRunning(RoutineHandle handle) const { return scene().world().Routines().IsRunning(handle); }

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SceneObject& owner = sceneObject();
  // The new flag is kept even when this returns; the scene is told only while object and behaviour
  // are in play.
  if (!owner.IsBorn() || !owner.ActiveInHierarchy() || !owner.IsAlive() || !IsAlive()) return;
  if (enabled) {
    owner.scene().EnableComponent(*this);
  } else {
    owner.scene().DisableComponent(*this);
  }
}

void Behaviour::Sleep() {
  if (asleep_) return;
  asleep_ = true;
  sceneObject().scene().RefreshTicking(*this);
}

void Behaviour::Wake() {
  if (!asleep_) return;
  asleep_ = false;
  sceneObject().scene().RefreshTicking(*this);
}

bool Behaviour::Asleep() const { return asleep_; }

void WakeList::Add(Behaviour& behaviour) {
  for (const Ref<Behaviour>& b : list_) {
    // A destroyed entry resolves to null, so it matches nothing and stays listed.
    if (b.Get() == &behaviour) return;
  }
  list_.emplace_back(behaviour);
}

void WakeList::WakeAll() const {
  for (const Ref<Behaviour>& b : list_) {
    if (Behaviour* behaviour = b.Get()) behaviour->Wake();
  }
}

}  // namespace engine
