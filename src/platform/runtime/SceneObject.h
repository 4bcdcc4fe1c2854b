#pragma once
// A scene object: a name, a tag, a layer, its own active flag, a transform and the components it
// owns. Active in the hierarchy means it and every ancestor are active.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Transform.h"

namespace engine {

class Scene;

class SceneObject final : public Object {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  std::string Name;
  std::string Tag = "Untagged";
  int Layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Activating runs the creation and enable calls of components that are not yet live;
  // deactivating calls OnDisable on this object's subtree and stops every routine on it.
  void SetActive(bool active);

  // Adds a component. `init` sets its fields before any lifecycle call sees it. On a live,
  // active object OnCreate and OnEnable run at once; otherwise when the object first becomes so.
  template <class T>
  T& AddComponent() {
    return AddComponent<T>([](T&) {});
  }
  template <class T, class Init>
  T& AddComponent(Init&& init);

  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  bool CompareTag(std::string_view tag) const { return Tag == tag; }
  bool IsBorn() const { return born_; }
  // Put away by Scene::PutAway and not brought back since (see there).
  bool IsPutAway() const { return away_; }

 private:
  friend class Scene;
  friend class Transform;

  struct Wants {
    bool tick, physicsStep, drawImmediate, contacts;
  };
  void Attach(std::unique_ptr<Component> component, Wants wants);
  void RefreshActiveInHierarchy();

  Scene* scene_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool born_ = false;       // the builder that made it has finished
  bool destroyed_ = false;  // marked; freed at the end of the frame
  bool freeable_ = false;   // its destruction calls ran
  bool away_ = false;       // put away: out of play, kept to be revived
  uint32_t life_ = 0;       // how often it has been revived
};

template <class T, class Init>
T& SceneObject::AddComponent(Init&& init) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  using Base = void (Component::*)();
  auto component = std::make_unique<T>();
  T& ref = *component;
  static_cast<Component&>(ref).owner_ = this;
  init(ref);
  Wants wants{
      std::is_base_of_v<Behaviour, T> && !std::is_same_v<decltype(&T::Tick), Base>,
      !std::is_same_v<decltype(&T::PhysicsStep), Base>,
      !std::is_same_v<decltype(&T::OnDrawImmediate), Base>,
      !std::is_same_v<decltype(&T::OnContactBegin), void (Component::*)(const Contact&)> ||
          !std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)> ||
          !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>,
  };
  Attach(std::move(component), wants);
  return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children_) {
    if (T* t = child->owner_->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents<T>(out);
  for (Transform* child : transform_.children_) child->owner_->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent_) {
    if (T* c = t->owner_->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

// Inline: components reach their transform on almost every tick.
inline Transform& Component::transform() const { return owner_->transform(); }

}  // namespace engine
