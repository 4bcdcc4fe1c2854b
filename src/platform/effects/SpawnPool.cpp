/*
 * Reuses objects built from templates: Spawn revives a switched-off instance of the same template
 * or builds and records a new one, and Prewarm builds them ahead, already off. Release switches an
 * instance off now or later, and ReleaseWhenOver leaves that to Tick, which watches its effect. A
 * kept_ entry has at most one such ending pending, because Forget cancels the old one first.
 * watched_ must equal the number of entries with untilOver set, as Tick does nothing when it is 0.
 */
#include "platform/effects/SpawnPool.h"

#include <algorithm>

#include "platform/effects/ParticleEffect.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"

namespace engine {
namespace {

// Room made once for the instances a busy stage has at once.
constexpr size_t kPoolRoom = 128;

Ref<SpawnPool> cachedPool;

// Takes a Ref because the instance may be destroyed during the wait.
Routine SwitchOffAfter(float delay, Ref<SceneObject> instance) {
  co_await WaitSeconds{delay};
  if (SceneObject* o = instance.Get()) o->SetActive(false);
}

}  // namespace

SpawnPool& SpawnPool::Of(Scene& scene) {
  // The cached pool may be gone or belong to another scene, so both are checked before the search
  // is skipped.
  if (SpawnPool* pool = cachedPool.Get(); pool && &pool->scene() == &scene) return *pool;
  SpawnPool* pool = scene.FindFirst<SpawnPool>(true);
  if (!pool) {
    SceneObject& holder = scene.CreateObject("SpawnPool");
    pool = &holder.AddComponent<SpawnPool>([](SpawnPool& p) {
      p.kept_.reserve(kPoolRoom);
      p.effects_.reserve(8);
    });
  }
  cachedPool = pool;
  return *pool;
}

size_t SpawnPool::InstanceCount() const {
  return static_cast<size_t>(
      std::count_if(kept_.begin(), kept_.end(), [](const Kept& k) { return static_cast<bool>(k.instance); }));
}

SceneObject& SpawnPool::Spawn(const Template& templ, Vector3 position, Quaternion rotation, Transform* parent) {
  // Instances destroyed from outside are forgotten.
  std::erase_if(kept_, [this](const Kept& k) {
    if (k.instance) return false;
    // A watched entry that vanishes must give its count back, or Tick would never return early
    // again.
    if (k.untilOver) --watched_;
    return true;
  });
  const std::type_info* builder = &templ.Build.target_type();
  for (Kept& k : kept_) {
    SceneObject& o = *k.instance;
    if (o.ActiveSelf() || !Holds(k, templ, *builder)) continue;
    Forget(k);  // whatever waited for its last life
    o.transform().SetParent(parent, false);
    o.transform().SetPositionAndRotation(position, rotation);
    effects_.clear();
    o.GetComponentsInChildren<ParticleEffect>(effects_, true);
    // Comes before Revive, so an effect that plays on being enabled already starts a new sequence.
    for (ParticleEffect* effect : effects_) effect->Reseed();
    scene().Revive(o);
    return o;
  }
  SceneObject& made = scene().Instantiate(templ, position, rotation, parent);
  kept_.push_back({templ.Name, builder, made, false, {}});
  return made;
}

bool SpawnPool::Holds(const Kept& kept, const Template& templ, const std::type_info& builder) {
  // The callable's type alone is not enough: builders that are function pointers of one signature
  // share a type, and the name tells them apart.
  return *kept.builder == builder && kept.name == templ.Name;
}

SceneObject* SpawnPool::Prewarm(const Template& templ, size_t count, Transform* parent) {
  if (!templ) return nullptr;
  const std::type_info* builder = &templ.Build.target_type();
  SceneObject* one = nullptr;
  size_t held = 0;
  // Instances in use count as well as idle ones, so count is a total: with 3 held and a count of
  // 5, two are built.
  for (const Kept& k : kept_) {
    if (!k.instance || !Holds(k, templ, *builder)) continue;
    one = k.instance.Get();
    ++held;
  }
  Scene& s = scene();
  for (; held < count; ++held) {
    SceneObject* made = nullptr;
    // Switched off before its builder's end, so none of its components is made live.
    s.Build([&] {
      made = &s.Instantiate(templ, parent);
      made->SetActive(false);
    });
    effects_.clear();
    made->GetComponentsInChildren<ParticleEffect>(effects_, true);
    for (ParticleEffect* effect : effects_) effect->Reserve();
    kept_.push_back({templ.Name, builder, *made, false, {}});
    one = made;
  }
  return one;
}

void SpawnPool::ReleaseWhenOver(SceneObject& instance) {
  for (Kept& k : kept_) {
    if (k.instance.Get() != &instance) continue;
    // Clears an earlier watch first, so asking twice still counts the instance once.
    Forget(k);
    k.untilOver = true;
    ++watched_;
    return;
  }
}

void SpawnPool::Tick() {
  if (watched_ == 0) return;
  for (Kept& k : kept_) {
    if (!k.untilOver) continue;
    SceneObject* o = k.instance.Get();
    const ParticleEffect* effect = o ? o->GetComponent<ParticleEffect>() : nullptr;
    if (o && o->ActiveSelf() && effect && effect->IsPlaying()) continue;
    k.untilOver = false;
    --watched_;
    if (o) o->SetActive(false);
  }
}

void SpawnPool::Release(SceneObject& instance, float delay) {
  Kept* kept = nullptr;
  for (Kept& k : kept_) {
    if (k.instance.Get() == &instance) kept = &k;
  }
  if (kept) Forget(*kept);
  if (delay <= 0.0f) {
    instance.SetActive(false);
    return;
  }
  const RoutineHandle switchOff = StartRoutine(SwitchOffAfter(delay, instance));
  // Kept so that Forget can stop it if the instance is spawned again before the delay is up; the
  // old timer would otherwise switch off its new life.
  if (kept) kept->switchOff = switchOff;
}

// An instance the pool holds is put away through the scene after its pending ending is cancelled;
// any other object is destroyed.
void SpawnPool::Retire(SceneObject& instance, float delay) {
  for (Kept& k : kept_) {
    if (k.instance.Get() != &instance) continue;
    Forget(k);
    scene().PutAway(instance, delay);
    return;
  }
  scene().Destroy(instance, delay);
}

void SpawnPool::Forget(Kept& kept) {
  StopRoutine(kept.switchOff);
  kept.switchOff = {};
  if (kept.untilOver) {
    kept.untilOver = false;
    --watched_;
  }
}

}  // namespace engine
