/*
 * Keeps the cached active-in-hierarchy flags in step with each object's own flag and its
 * ancestors, and passes the resulting lifecycle work to the scene. Components join through Attach,
 * which starts them at once only on an object that is born, active and not destroyed.
 */
#include "platform/runtime/SceneObject.h"

#include "platform/runtime/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : Name(std::move(name)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
  const bool was = activeInHierarchy_;
  const Transform* parent = transform_.parent_;
  const bool now = activeSelf_ && (!parent || parent->owner_->activeInHierarchy_);
  // Descendants depend on this object only through this flag, so if it is unchanged, theirs are
  // too.
  if (was == now) return;
  // Flags first for the whole subtree, then the calls, so every call sees the final state.
  struct Walk {
    static void Set(SceneObject& o, bool parentActive) {
      o.activeInHierarchy_ = o.activeSelf_ && parentActive;
      for (Transform* child : o.transform_.children_) Set(*child->owner_, o.activeInHierarchy_);
    }
  };
  Walk::Set(*this, !parent || parent->owner_->activeInHierarchy_);
  // Before birth only the flags move.
  if (!born_ || destroyed_) return;
  if (now) {
    scene_->Activate(*this);
  } else {
    scene_->Deactivate(*this);
  }
}

void SceneObject::Attach(std::unique_ptr<Component> component, Wants wants) {
  Component& c = *component;
  c.wantsTick_ = wants.tick;
  c.wantsPhysicsStep_ = wants.physicsStep;
  c.wantsDrawImmediate_ = wants.drawImmediate;
  c.wantsContacts_ = wants.contacts;
  if (wants.contacts) Component::NoteHearingChange();
  components_.push_back(std::move(component));
  scene_->Register(c);
  if (born_ && activeInHierarchy_ && !destroyed_) {
    scene_->CreateComponent(c);
    // The creation call may have switched the object off or disabled or destroyed the component,
    // so all three are tested again.
    if (activeInHierarchy_ && c.IsEnabled() && !c.destroyed_) scene_->EnableComponent(c);
  }
}

}  // namespace engine
