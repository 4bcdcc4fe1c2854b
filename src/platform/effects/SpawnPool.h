#pragma once
// Spawned effects kept for reuse: an instance of a template that has had its time is switched off
// and handed out again at the next spawn of the same template, so effects shown again and again
// allocate nothing once the scene has had as many at once as it needs. A reused instance plays as
// a new one would: it is placed before it is switched on, and its particle effects draw their
// random sequences afresh, as a new effect's first play does.
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Template.h"

namespace engine {

class ParticleEffect;

class SpawnPool : public Behaviour {
 public:
  // The scene's pool, made on first use on an object of its own.
  static SpawnPool& Of(Scene& scene);

  // An active instance of `templ` at the root, placed: one switched off, else a new one.
  SceneObject& Spawn(const Template& templ, Vector3 position, Quaternion rotation);
  // Switches a spawned instance off once `delay` scaled seconds have passed; at once for 0 or less.
  void Release(SceneObject& instance, float delay);

  // Instances made so far that still exist, in use or not.
  size_t InstanceCount() const;

 private:
  struct Kept {
    std::string name;
    const std::type_info* builder;
    Ref<SceneObject> instance;
  };

  std::vector<Kept> kept_;
  std::vector<ParticleEffect*> effects_;  // scratch, kept so a reuse allocates nothing
};

}  // namespace engine
