#pragma once
// Components are the game's behaviour, owned by their scene object. The engine calls the virtual
// lifecycle methods below; only `Behaviour`s (components that can be enabled) get ticks.
#include <cstdint>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

namespace engine {

class SceneObject;
class Scene;
class Transform;
struct Contact;
class Collider;
class SceneCheck;
class FieldVisitor;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;

  // Plain components are always enabled; behaviours can be switched.
  virtual bool IsEnabled() const { return true; }
  bool IsActiveAndEnabled() const { return live_ && !destroyed_; }

  template <class T>
  T* GetComponent() const;

  // Starts a timed routine on this component; its first step runs inside the call. On a
  // component whose object is inactive (or destroyed) nothing starts and the handle is empty.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  // Lifecycle, in the order the engine calls them.
  virtual void OnCreate() {}  // once, when first active in the hierarchy, fields already set
  virtual void OnEnable() {}  // each time it becomes active and enabled
  // At the start of the frame before its first tick: once, and once more each time its object
  // is brought back into play after being put away (Scene::PutAway, Scene::Revive).
  virtual void OnFirstFrame() {}
  virtual void PhysicsStep() {}  // each fixed step
  virtual void Tick() {}         // each frame (behaviours only)
  virtual void OnContactBegin(const Contact&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnDrawImmediate() {}
  virtual void OnDisable() {}  // each time it stops being active and enabled
  virtual void OnDestroy() {}  // once, before its memory is freed (only if it was created)

  // Lists the component's fields once (platform/runtime/Fields.h): the scene check asks it for
  // the references the component cannot work without, the debug panel shows its values. Asked
  // once the scene has loaded, whether the object is active or not; it only looks.
  virtual void Fields(FieldVisitor&) {}
  // What the component needs beyond its fields, such as another component on its object (see
  // SceneCheck.h).
  virtual void CheckReferences(SceneCheck&) const {}

  bool HasStarted() const { return started_; }
  // Whether its class hears contacts or triggers (overrides one of their calls): physics skips
  // the narrow phase of pairs that nobody hears and that move nothing.
  bool HearsContacts() const { return wantsContacts_; }
  // Changes whenever who hears whose contacts may have changed: a component that hears them was
  // added, or an object moved to another parent (contacts also go to the body's object above).
  static uint64_t HearingVersion() { return hearingVersion_; }
  static void NoteHearingChange() { ++hearingVersion_; }

 private:
  friend class SceneObject;
  friend class Scene;
  friend class RoutineScheduler;
  friend class Behaviour;

  static inline uint64_t hearingVersion_ = 0;

  SceneObject* owner_ = nullptr;
  uint32_t routineHead_ = 0;       // intrusive list of this component's routines in the scheduler
  uint32_t tickSlot_ = 0;          // its place in the scene's tick list, when it ticks
  bool created_ = false;           // OnCreate ran
  bool live_ = false;              // OnEnable ran without a matching OnDisable
  bool started_ = false;           // OnFirstFrame ran
  bool firstFrameQueued_ = false;  // waits in the scene's first-frame list
  bool destroyed_ = false;         // marked; freed at the end of the frame
  bool freeable_ = false;          // its destruction calls ran
  bool disablePending_ = false;    // put away while live: OnDisable runs at the end of the frame
  bool wantsTick_ = false;
  bool wantsPhysicsStep_ = false;
  bool wantsDrawImmediate_ = false;
  bool wantsContacts_ = false;
  bool asleep_ = false;  // out of the tick list until woken (Behaviour::Sleep)
};

// A component that can be enabled and disabled. Disabling stops its ticks and calls OnDisable;
// its timed routines keep running.
class Behaviour : public Component {
 public:
  bool IsEnabled() const override { return enabled_; }
  void SetEnabled(bool enabled);

  // A behaviour with nothing to do frame after frame (an effect that is not playing, a flash
  // waiting for a hit) leaves the tick list until whatever it waits for wakes it, so that a
  // crowd of idle ones costs nothing a frame. Asleep it stays enabled and keeps its place: woken
  // before its turn in this frame's ticks it ticks in this frame, else in the next, as it would
  // have seen the change by polling. Becoming enabled again wakes it; routines, physics steps and
  // contacts do not sleep.
  void Sleep();
  void Wake();
  bool Asleep() const;

 private:
  bool enabled_ = true;
};

// The behaviours asleep until something happens (an effect starts playing, a biker is hit): each
// held once, by reference, so one destroyed in the meantime is passed over.
class WakeList {
 public:
  void Add(Behaviour& behaviour);
  void WakeAll() const;

 private:
  std::vector<Ref<Behaviour>> list_;
};

}  // namespace engine

// Component::GetComponent is defined there, once SceneObject is complete.
#include "platform/runtime/SceneObject.h"
