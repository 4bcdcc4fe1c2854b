#pragma once
// Spawned effects and shots kept for reuse: an instance of a template that has had its time is
// switched off and handed out again at the next spawn of the same template, so things shown again
// and again allocate nothing once the scene has had as many at once as it needs. A reused instance
// plays as a new one would: it is placed before it is switched on, and its particle effects draw
// their random sequences afresh, as a new effect's first play does. One that was retired (a shot
// with a body) also leaves and comes back the way a destroyed and a new instance would: see
// Scene::PutAway and Scene::Revive.
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Template.h"

namespace engine {

class ParticleEffect;

class SpawnPool : public Behaviour {
 public:
  // The scene's pool, made on first use on an object of its own.
  static SpawnPool& Of(Scene& scene);

  // An active instance of `templ` under `parent` (the root for none), placed in the world: one
  // switched off, else a new one.
  SceneObject& Spawn(const Template& templ, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
  // Switches a spawned instance off once `delay` scaled seconds have passed; at once for 0 or less.
  void Release(SceneObject& instance, float delay);
  // Switches a spawned instance off at the first tick that finds the particle effect on its root
  // over (at the next tick when it has none).
  void ReleaseWhenOver(SceneObject& instance);
  // Takes a spawned instance out of play where Scene::Destroy would, and keeps it for a later
  // spawn (after `delay` scaled seconds, unless it was retired or handed out again meanwhile). An
  // object that is not one of the pool's is destroyed.
  void Retire(SceneObject& instance, float delay = 0.0f);

  // Makes instances of `templ` under `parent` until the pool holds `count` of them, switched off
  // and not yet made live (their creation calls run at their first spawn, as a new instance's
  // would), with their particle effects' room made, so a stage's first shots and bursts allocate
  // nothing. Returns one of them (null for none).
  SceneObject* Prewarm(const Template& templ, size_t count, Transform* parent = nullptr);

  void Tick() override;

  // Instances made so far that still exist, in use or not.
  size_t InstanceCount() const;

 private:
  struct Kept {
    std::string name;
    const std::type_info* builder;
    Ref<SceneObject> instance;
    bool untilOver = false;   // switched off once its particle effect is over
    RoutineHandle switchOff;  // the wait of a release with a delay
  };
  // Drops what waited to switch the instance off.
  void Forget(Kept& kept);
  static bool Holds(const Kept& kept, const Template& templ, const std::type_info& builder);

  std::vector<Kept> kept_;
  size_t watched_ = 0;                    // instances waiting for their effect to be over
  std::vector<ParticleEffect*> effects_;  // scratch, kept so a reuse allocates nothing
};

}  // namespace engine
