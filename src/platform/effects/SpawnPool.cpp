#include "platform/effects/SpawnPool.h"

#include <algorithm>

#include "platform/effects/ParticleEffect.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"

namespace engine {
namespace {

// Room made once for the instances a busy stage has at once.
constexpr size_t kRoom = 64;

Ref<SpawnPool> cached;

Routine SwitchOffAfter(float delay, Ref<SceneObject> instance) {
  co_await WaitSeconds{delay};
  if (SceneObject* o = instance.Get()) o->SetActive(false);
}

}  // namespace

SpawnPool& SpawnPool::Of(Scene& scene) {
  if (SpawnPool* pool = cached.Get(); pool && &pool->scene() == &scene) return *pool;
  SpawnPool* pool = scene.FindFirst<SpawnPool>(true);
  if (!pool) {
    SceneObject& holder = scene.CreateObject("SpawnPool");
    pool = &holder.AddComponent<SpawnPool>([](SpawnPool& p) {
      p.kept_.reserve(kRoom);
      p.effects_.reserve(8);
    });
  }
  cached = pool;
  return *pool;
}

size_t SpawnPool::InstanceCount() const {
  return static_cast<size_t>(
      std::count_if(kept_.begin(), kept_.end(), [](const Kept& k) { return static_cast<bool>(k.instance); }));
}

SceneObject& SpawnPool::Spawn(const Template& templ, Vector3 position, Quaternion rotation) {
  std::erase_if(kept_, [](const Kept& k) { return !k.instance; });  // destroyed from outside
  const std::type_info* builder = &templ.Build.target_type();
  for (Kept& k : kept_) {
    SceneObject& o = *k.instance;
    if (o.ActiveSelf() || *k.builder != *builder || k.name != templ.Name) continue;
    o.transform().SetParent(nullptr, false);
    o.transform().SetPositionAndRotation(position, rotation);
    effects_.clear();
    o.GetComponentsInChildren<ParticleEffect>(effects_, true);
    for (ParticleEffect* effect : effects_) effect->Reseed();
    o.SetActive(true);
    return o;
  }
  SceneObject& made = scene().Instantiate(templ, position, rotation, nullptr);
  kept_.push_back({templ.Name, builder, made});
  return made;
}

void SpawnPool::Release(SceneObject& instance, float delay) {
  if (delay <= 0.0f) {
    instance.SetActive(false);
    return;
  }
  StartRoutine(SwitchOffAfter(delay, instance));
}

}  // namespace engine
