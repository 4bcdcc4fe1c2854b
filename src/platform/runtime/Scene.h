#pragma once
// The scene: every scene object, in creation order, and the per-frame lists the world runs over.
// Built by a builder function, which it keeps so that it can reload itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/SceneCheck.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Template.h"

namespace engine {

class World;

// What the physics slot of the frame drives: the scene's physics world, once it has one.
class PhysicsSimulation {
 public:
  virtual ~PhysicsSimulation() = default;
  virtual void Simulate(float fixedDeltaTime) = 0;
  virtual void DispatchContacts() = 0;
};

class Scene {
 public:
  using Builder = std::function<void(Scene&)>;

  Scene(World& world, std::string name, Builder builder);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  World& world() const { return *world_; }

  // Creates an empty, active object. Inside a builder (scene or template) its creation calls wait
  // for the builder to finish.
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Builds a template under `parent` (see Template.h).
  SceneObject& Instantiate(const Template& templ, Transform* parent = nullptr);
  SceneObject& Instantiate(const Template& templ, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
  // Runs `build` as one builder: objects it creates get their creation calls when it returns.
  void Build(const std::function<void()>& build);

  // Marks the object (and its subtree) dead now; frees it at the end of the frame. With a delay,
  // it stays alive until that many scaled seconds have passed.
  void Destroy(SceneObject& object, float delay = 0.0f);
  void Destroy(Component& component);
  // Takes the object out of play the way Destroy does, but keeps it to be used again: from now on
  // its components are neither active nor enabled (no ticks, steps, contacts or first-frame calls)
  // and its routines stop; at the end of the frame, where Destroy would run OnDisable and free it,
  // OnDisable runs and it is switched off. OnDestroy does not run. With a delay, that happens once
  // that many scaled seconds have passed, unless it was put away (or revived) meanwhile.
  void PutAway(SceneObject& object, float delay = 0.0f);
  // Brings an object that was put away, and has since been switched off, back into play as a new
  // one would come: switched on, with its first-frame calls to come (its creation calls do not
  // run again). An object that was not put away is just switched on.
  void Revive(SceneObject& object);

  // At the end of this frame every object is destroyed and the builder runs again.
  void RequestReload() { reloadRequested_ = true; }
  bool ReloadRequested() const { return reloadRequested_; }

  // Finding things. Inactive objects are skipped unless asked for.
  SceneObject* FindWithTag(std::string_view tag) const;
  void FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
  // By name, or by a path of names from a root ("Canvas/StartPanel").
  SceneObject* Find(std::string_view nameOrPath) const;
  template <class T>
  T* FindFirst(bool includeInactive = false) const;
  template <class T>
  void FindAll(std::vector<T*>& out, bool includeInactive = false) const;

  size_t ObjectCount() const { return objects_.size(); }

  // What the check at the end of the load found missing (see SceneCheck.h); each is also logged
  // as an error once.
  const std::vector<SceneCheckReport>& CheckReports() const { return checkReports_; }
  // Called by a scene's builder for a field, as "Class.field", that it leaves unset on purpose (a
  // scene without a gunship has no gunship to name): the check at the end of this load skips it.
  void LeaveUnset(std::string field) { leftUnset_.push_back(std::move(field)); }

  // The scene's physics world, made on demand by the physics module; it lives as long as the
  // scene, and outlives every collider in it.
  PhysicsSimulation* Simulation() const { return simulation_.get(); }
  void SetSimulation(std::unique_ptr<PhysicsSimulation> simulation) { simulation_ = std::move(simulation); }
  void Roots(std::vector<SceneObject*>& out) const;

 private:
  friend class World;
  friend class SceneObject;
  friend class Component;
  friend class Behaviour;

  // Frame steps, called by the world in the documented order.
  void Load();
  void RunFirstFrameCalls();
  void RunPhysicsSteps();
  void RunTicks();
  void EndOfFrame();
  void DrawImmediate();
  void Unload();

  // Lifecycle plumbing.
  void Register(Component& component);
  void Awaken(SceneObject& root);
  void Activate(SceneObject& object);
  void Deactivate(SceneObject& object);
  void CreateComponent(Component& component);
  void QueueFirstFrame(Component& component);
  void EnableComponent(Component& component);
  void SetLive(Component& component, bool live);
  // Whether the component is in this frame's ticks: live and not asleep.
  static bool Ticking(const Component& component) { return component.live_ && !component.asleep_; }
  void RefreshTicking(Component& component);
  void DisableComponent(Component& component);
  void MarkDestroyed(SceneObject& object);
  void FlushDestroyed();
  // FlushDestroyed's steps.
  void RunDueDelays(double now);
  void RunDestroyRound(bool& anyObject, bool& anyComponent);
  bool EndComponent(Component& component);
  bool EndObject(SceneObject& object);
  void DropFreeable();
  void FreeComponents();
  void FreeObjects();
  bool BuildActive() const { return buildDepth_ > 0; }
  SceneObject& InstantiatePlaced(const Template& templ, Transform* parent, const Vector3* position,
                                 const Quaternion* rotation);
  void EndBuild();

  World* world_;
  std::unique_ptr<PhysicsSimulation> simulation_;  // declared first: destroyed after every object
  std::string name_;
  Builder builder_;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;  // creation order
  std::vector<Behaviour*> tickers_;
  std::vector<uint8_t> tickLive_;  // whether tickers_[i] ticks (live, not asleep), kept in step with it
  std::vector<Component*> physicsSteppers_;
  std::vector<Component*> drawers_;
  std::vector<Component*> firstFramePending_;
  std::vector<SceneObject*> unborn_;
  std::vector<SceneObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<SceneObject*> flushObjects_;  // the round FlushDestroyed is working through
  std::vector<Component*> flushComponents_;
  struct Delayed {
    Ref<SceneObject> object;
    double deadline;
    uint32_t life;  // the object's life when asked, for a put-away
    bool putAway;   // put away rather than destroyed
  };
  std::vector<Delayed> delayed_;
  int buildDepth_ = 0;
  std::vector<SceneCheckReport> checkReports_;
  std::vector<std::string> leftUnset_;
  bool reloadRequested_ = false;
  bool unloading_ = false;
};

template <class T>
T* Scene::FindFirst(bool includeInactive) const {
  for (Component* c : components_) {
    if (c->destroyed_) continue;
    if (!includeInactive && !c->sceneObject().ActiveInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
void Scene::FindAll(std::vector<T*>& out, bool includeInactive) const {
  for (Component* c : components_) {
    if (c->destroyed_) continue;
    if (!includeInactive && !c->sceneObject().ActiveInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
}

}  // namespace engine
