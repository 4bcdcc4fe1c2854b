#include "platform/runtime/Scene.h"

#include <algorithm>

#include "platform/base/Time.h"
#include "platform/runtime/World.h"
#include "platform/base/Log.h"

namespace engine {
namespace {

// Destruction calls can destroy more objects; this bounds a runaway chain within one frame.
constexpr int kMaxDestroyRounds = 64;

template <class Fn>
void ForSubtree(SceneObject& root, Fn&& fn) {
  fn(root);
  Transform& t = root.transform();
  for (size_t i = 0; i < t.ChildCount(); ++i) ForSubtree(t.Child(i).sceneObject(), fn);
}

// Whether the object or one above it was put away and is not back yet.
bool UnderPutAway(const SceneObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->Parent()) {
    if (t->sceneObject().IsPutAway()) return true;
  }
  return false;
}

}  // namespace

Scene::Scene(World& world, std::string name, Builder builder)
    : world_(&world), name_(std::move(name)), builder_(std::move(builder)) {
  // Room for what a busy frame destroys, so a steady game allocates nothing to queue it.
  constexpr size_t kQueueRoom = 64;
  destroyQueue_.reserve(kQueueRoom);
  componentDestroyQueue_.reserve(kQueueRoom);
  flushObjects_.reserve(kQueueRoom);
  flushComponents_.reserve(kQueueRoom);
  delayed_.reserve(kQueueRoom);
}

Scene::~Scene() { Unload(); }

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& object = *objects_.back();
  if (parent) {
    object.transform().SetParent(parent, false);
  }
  if (BuildActive()) {
    unborn_.push_back(&object);
  } else {
    object.born_ = true;
  }
  return object;
}

void Scene::Build(const std::function<void()>& build) {
  ++buildDepth_;
  build();
  EndBuild();
}

SceneObject& Scene::Instantiate(const Template& templ, Transform* parent) {
  return InstantiatePlaced(templ, parent, nullptr, nullptr);
}

SceneObject& Scene::Instantiate(const Template& templ, Vector3 position, Quaternion rotation, Transform* parent) {
  return InstantiatePlaced(templ, parent, &position, &rotation);
}

SceneObject& Scene::InstantiatePlaced(const Template& templ, Transform* parent, const Vector3* position,
                                      const Quaternion* rotation) {
  ++buildDepth_;
  SceneObject& root = CreateObject(templ.Name, parent);
  if (position) root.transform().SetPositionAndRotation(*position, *rotation);
  if (templ.Build) {
    templ.Build(root);
  } else {
    Log::Error("Template \"" + templ.Name + "\" has no builder; made an empty object");
  }
  EndBuild();
  return root;
}

void Scene::EndBuild() {
  if (--buildDepth_ > 0) return;
  // Roots of the new hierarchies, in creation order: everything under them is born first, then
  // the creation and enable calls run in hierarchy order.
  std::vector<SceneObject*> pending;
  pending.swap(unborn_);
  for (SceneObject* o : pending) {
    if (o->born_) continue;
    const Transform* parent = o->transform().Parent();
    // Every unborn object is in `pending`, so one under an unborn parent is born with its root.
    if (parent && !parent->sceneObject().born_) continue;
    ForSubtree(*o, [](SceneObject& s) { s.born_ = true; });
    Awaken(*o);
  }
}

void Scene::Awaken(SceneObject& root) {
  if (root.destroyed_ || !root.ActiveInHierarchy()) return;
  Activate(root);
}

void Scene::Activate(SceneObject& object) {
  if (!object.ActiveInHierarchy() || object.destroyed_ || !object.born_) return;
  for (size_t i = 0; i < object.components_.size(); ++i) {
    if (!object.ActiveInHierarchy()) return;  // a creation call deactivated it
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    if (!c.created_) CreateComponent(c);
    if (object.ActiveInHierarchy() && c.IsEnabled() && !c.destroyed_) EnableComponent(c);
  }
  Transform& t = object.transform();
  for (size_t i = 0; i < t.ChildCount(); ++i) Activate(t.Child(i).sceneObject());
}

void Scene::Deactivate(SceneObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    DisableComponent(c);
    world_->Routines().StopAll(c);
  }
  Transform& t = object.transform();
  for (size_t i = 0; i < t.ChildCount(); ++i) Deactivate(t.Child(i).sceneObject());
}

void Scene::SetLive(Component& component, bool live) {
  component.live_ = live;
  if (live) component.asleep_ = false;  // switched on, it ticks until it sleeps again
  RefreshTicking(component);
}

void Scene::RefreshTicking(Component& component) {
  if (component.wantsTick_ && component.tickSlot_ < tickLive_.size())
    tickLive_[component.tickSlot_] = Ticking(component);
}

void Scene::Register(Component& component) {
  components_.push_back(&component);
  if (component.wantsTick_) {
    component.tickSlot_ = static_cast<uint32_t>(tickers_.size());
    tickers_.push_back(static_cast<Behaviour*>(&component));
    tickLive_.push_back(Ticking(component));
  }
  if (component.wantsPhysicsStep_) physicsSteppers_.push_back(&component);
  if (component.wantsDrawImmediate_) drawers_.push_back(&component);
}

void Scene::CreateComponent(Component& component) {
  if (component.created_) return;
  component.created_ = true;
  QueueFirstFrame(component);
  component.OnCreate();
}

void Scene::EnableComponent(Component& component) {
  // One put away stays out of play until it is revived.
  if (component.live_ || !component.created_ || component.destroyed_ || UnderPutAway(*component.owner_)) return;
  SetLive(component, true);
  if (!component.started_) QueueFirstFrame(component);
  component.OnEnable();
}

void Scene::DisableComponent(Component& component) {
  if (!component.live_) return;
  SetLive(component, false);
  component.OnDisable();
}

void Scene::Destroy(SceneObject& object, float delay) {
  if (object.destroyed_) return;
  if (delay > 0.0f) {
    delayed_.push_back({Ref<SceneObject>(object), Time::ScaledTime() + static_cast<double>(delay), 0, false});
    return;
  }
  MarkDestroyed(object);
  destroyQueue_.push_back(&object);
}

void Scene::PutAway(SceneObject& object, float delay) {
  if (object.destroyed_ || object.away_ || !object.activeSelf_) return;
  if (delay > 0.0f) {
    delayed_.push_back({Ref<SceneObject>(object), Time::ScaledTime() + static_cast<double>(delay), object.life_, true});
    return;
  }
  object.away_ = true;
  ForSubtree(object, [this](SceneObject& o) {
    for (auto& c : o.components_) {
      if (c->live_) {
        SetLive(*c, false);
        c->disablePending_ = true;
      }
      world_->Routines().StopAll(*c);
    }
  });
  // In the destroy queue, so that it leaves (the physics world, say) where a destroyed one would.
  destroyQueue_.push_back(&object);
}

void Scene::Revive(SceneObject& object) {
  if (object.destroyed_) return;
  if (object.away_) {
    if (object.activeSelf_) return;  // still waiting for the end of its frame
    object.away_ = false;
    ++object.life_;
    ForSubtree(object, [](SceneObject& o) {
      for (auto& c : o.components_) c->started_ = false;
    });
  }
  object.SetActive(true);
}

void Scene::Destroy(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  component.MarkDestroyed();
  world_->Routines().StopAll(component);
  componentDestroyQueue_.push_back(&component);
}

void Scene::MarkDestroyed(SceneObject& object) {
  ForSubtree(object, [this](SceneObject& o) {
    if (o.destroyed_) return;
    o.destroyed_ = true;
    o.MarkDestroyed();
    for (auto& c : o.components_) {
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      c->MarkDestroyed();
      world_->Routines().StopAll(*c);
    }
  });
}

void Scene::FlushDestroyed() {
  RunDueDelays(Time::ScaledTime());
  if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;

  // Calls first, round by round (a call may destroy more), then everything whose calls ran is
  // freed at once.
  bool anyObject = false;
  bool anyComponent = false;
  for (int round = 0; round < kMaxDestroyRounds; ++round) {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) break;
    RunDestroyRound(anyObject, anyComponent);
  }
  if (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    Log::Error("Destruction calls kept destroying objects; the rest waits for the next frame");
  }

  DropFreeable();
  if (anyComponent) FreeComponents();
  if (anyObject) FreeObjects();
}

// Destroys or puts away each object whose delay has run out; a put-away is dropped when the
// object was revived (and so began another life) since it was asked.
void Scene::RunDueDelays(double now) {
  for (size_t i = 0; i < delayed_.size();) {
    if (delayed_[i].deadline > now) {
      ++i;
      continue;
    }
    if (SceneObject* o = delayed_[i].object.Get()) {
      if (!delayed_[i].putAway) {
        Destroy(*o);
      } else if (o->life_ == delayed_[i].life) {
        PutAway(*o);
      }
    }
    delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// The destruction calls of everything queued so far; what they destroy waits for the next round.
void Scene::RunDestroyRound(bool& anyObject, bool& anyComponent) {
  // The queues and their round's copies trade buffers, so both keep their room.
  std::vector<SceneObject*>& objects = flushObjects_;
  std::vector<Component*>& components = flushComponents_;
  objects.clear();
  components.clear();
  objects.swap(destroyQueue_);
  components.swap(componentDestroyQueue_);
  for (Component* c : components) {
    if (EndComponent(*c)) anyComponent = true;
  }
  for (SceneObject* o : objects) {
    if (EndObject(*o)) anyObject = true;
  }
}

// A component destroyed on its own is switched off, told it is destroyed (when it was created)
// and marked to be freed; false when it goes with its object instead.
bool Scene::EndComponent(Component& c) {
  if (c.sceneObject().destroyed_) return false;
  DisableComponent(c);
  if (c.created_) {
    c.created_ = false;
    c.OnDestroy();
  }
  c.freeable_ = true;
  return true;
}

// Every component under the object is switched off; then, unless the object is only put away
// (switched off and kept), each is told it is destroyed and the whole subtree marked to be freed.
// Whether it is to be freed.
bool Scene::EndObject(SceneObject& object) {
  ForSubtree(object, [this](SceneObject& s) {
    for (size_t i = 0; i < s.components_.size(); ++i) {
      Component& c = *s.components_[i];
      if (c.live_ || c.disablePending_) {
        SetLive(c, false);
        c.disablePending_ = false;
        c.OnDisable();
      }
    }
  });
  if (object.away_ && !object.destroyed_) {
    object.SetActive(false);
    return false;
  }
  ForSubtree(object, [](SceneObject& s) {
    for (size_t i = 0; i < s.components_.size(); ++i) {
      Component& c = *s.components_[i];
      if (c.created_) {
        c.created_ = false;
        c.OnDestroy();
      }
    }
  });
  ForSubtree(object, [](SceneObject& s) { s.freeable_ = true; });
  return true;
}

// The scene's lists forget every component to be freed, and the tickers' slots and live flags
// follow the ones that stay.
void Scene::DropFreeable() {
  auto freeable = [](const Component* c) { return c->freeable_ || c->owner_->freeable_; };
  auto drop = [&](auto& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Component* c) { return freeable(c); }), list.end());
  };
  drop(components_);
  drop(tickers_);
  tickLive_.resize(tickers_.size());
  for (size_t i = 0; i < tickers_.size(); ++i) {
    tickers_[i]->tickSlot_ = static_cast<uint32_t>(i);
    tickLive_[i] = Ticking(*tickers_[i]);
  }
  drop(physicsSteppers_);
  drop(drawers_);
  drop(firstFramePending_);
}

// Frees the components destroyed on their own, from the objects that stay.
void Scene::FreeComponents() {
  for (auto& o : objects_) {
    if (o->freeable_) continue;
    auto& list = o->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return c->freeable_; }), list.end());
  }
}

// Frees the objects to be freed, each subtree's top first taken from a parent that stays.
void Scene::FreeObjects() {
  for (auto& o : objects_) {
    if (!o->freeable_) continue;
    Transform* parent = o->transform().Parent();
    if (parent && !parent->sceneObject().freeable_) {
      auto& siblings = parent->children_;
      siblings.erase(std::find(siblings.begin(), siblings.end(), &o->transform()));
      o->transform().parent_ = nullptr;
      o->transform().Touch();
    }
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->freeable_; }),
                 objects_.end());
}

void Scene::Load() {
  if (!builder_) return;
  leftUnset_.clear();
  Build([this] { builder_(*this); });
  SceneCheck check;
  for (const std::string& field : leftUnset_) check.LeaveUnset(field);
  check.Run(*this);
  checkReports_ = check.Reports();
  for (const SceneCheckReport& report : checkReports_) Log::Error("Scene \"" + name_ + "\": " + report.Text());
}

void Scene::Unload() {
  if (unloading_) return;
  unloading_ = true;
  delayed_.clear();
  for (auto& o : objects_) {
    if (!o->transform().Parent() && !o->destroyed_) {
      MarkDestroyed(*o);
      destroyQueue_.push_back(o.get());
    }
  }
  // Destruction calls may create or destroy objects; keep flushing until the scene is empty.
  for (int pass = 0; pass < kMaxDestroyRounds && !objects_.empty(); ++pass) {
    FlushDestroyed();
    for (auto& o : objects_) {
      if (!o->transform().Parent() && !o->destroyed_) {
        MarkDestroyed(*o);
        destroyQueue_.push_back(o.get());
      }
    }
  }
  objects_.clear();
  components_.clear();
  tickers_.clear();
  tickLive_.clear();
  physicsSteppers_.clear();
  drawers_.clear();
  firstFramePending_.clear();
  unborn_.clear();
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  unloading_ = false;
}

void Scene::QueueFirstFrame(Component& component) {
  if (component.firstFrameQueued_) return;
  component.firstFrameQueued_ = true;
  firstFramePending_.push_back(&component);
}

void Scene::RunFirstFrameCalls() {
  // Components made by these calls wait for the next frame: only the first `count` are visited.
  // One that is not enabled leaves the list; enabling it queues it again, so a pool of inactive
  // objects costs nothing here frame after frame.
  const size_t count = firstFramePending_.size();
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    Component* c = firstFramePending_[i];
    if (c->destroyed_ || c->started_ || !c->IsActiveAndEnabled()) {
      c->firstFrameQueued_ = false;
      continue;
    }
    c->firstFrameQueued_ = false;
    c->started_ = true;
    c->OnFirstFrame();
  }
  const size_t total = firstFramePending_.size();
  for (size_t i = count; i < total; ++i) firstFramePending_[kept++] = firstFramePending_[i];
  firstFramePending_.resize(kept);
}

void Scene::RunPhysicsSteps() {
  const size_t count = physicsSteppers_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = physicsSteppers_[i];
    if (c->started_ && c->IsActiveAndEnabled()) c->PhysicsStep();
  }
}

void Scene::RunTicks() {
  // The live flags sit side by side, so the many behaviours that are off (pooled enemies, hidden
  // parts) or asleep are passed over without reading them.
  // Behaviours are spread over the heap: the few that tick next are fetched while this one ticks,
  // however many asleep or off lie between. Only a hint: a behaviour woken or put to sleep
  // meanwhile just comes out of its cache line or in without one.
  constexpr size_t kAhead = 4;
  const size_t count = tickers_.size();
  size_t scout = 0;    // the next slot to look at for fetching
  size_t fetched = 0;  // ticking ones fetched and not reached yet
  for (size_t i = 0; i < count; ++i) {
    if (scout <= i) {
      scout = i + 1;
      fetched = 0;
    }
    while (fetched < kAhead && scout < count) {
      if (tickLive_[scout]) {
        const char* ahead = reinterpret_cast<const char*>(tickers_[scout]);
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + 64);
        ++fetched;
      }
      ++scout;
    }
    if (!tickLive_[i]) continue;
    if (fetched > 0) --fetched;
    Behaviour* b = tickers_[i];
    if (b->started_ && b->IsActiveAndEnabled()) b->Tick();
  }
}

void Scene::DrawImmediate() {
  const size_t count = drawers_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = drawers_[i];
    if (c->started_ && c->IsActiveAndEnabled()) c->OnDrawImmediate();
  }
}

void Scene::EndOfFrame() {
  FlushDestroyed();
  if (reloadRequested_) {
    reloadRequested_ = false;
    Unload();
    simulation_.reset();  // a fresh physics world per load keeps runs repeatable
    Load();
  }
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->ActiveInHierarchy() && o->Tag == tag) return o.get();
  }
  return nullptr;
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->ActiveInHierarchy() && o->Tag == tag) out.push_back(o.get());
  }
}

SceneObject* Scene::Find(std::string_view nameOrPath) const {
  std::string_view first = nameOrPath;
  std::string_view rest;
  if (size_t slash = nameOrPath.find('/'); slash != std::string_view::npos) {
    first = nameOrPath.substr(0, slash);
    rest = nameOrPath.substr(slash + 1);
  }
  for (const auto& o : objects_) {
    if (o->destroyed_ || !o->ActiveInHierarchy() || o->Name != first) continue;
    if (rest.empty()) return o.get();
    if (o->transform().Parent()) continue;  // a path starts at a root
    if (Transform* t = o->transform().Find(rest); t && t->sceneObject().ActiveInHierarchy()) return &t->sceneObject();
  }
  return nullptr;
}

void Scene::Roots(std::vector<SceneObject*>& out) const {
  for (const auto& o : objects_) {
    if (!o->destroyed_ && !o->transform().Parent()) out.push_back(o.get());
  }
}

}  // namespace engine
