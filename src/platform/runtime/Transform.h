#pragma once
// Placement of a scene object: local position, rotation and scale under an optional parent.
// World placement is derived on demand from the parent chain.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& sceneObject() const { return *owner_; }

  // Bumped by every change of any transform, so that caches of world placements (the physics
  // world's static shapes) know when to look again.
  static uint64_t ChangeCount() { return changeCount_; }

  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
  }
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = q.Normalized();
    Touch();
  }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
  }
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  // Whether this transform or any above it changed after `stamp` (a ChangeCount() read earlier):
  // false means its world placement is what it was then.
  bool ChangedSince(uint64_t stamp) const {
    for (const Transform* t = this; t; t = t->parent_) {
      if (t->changeStamp_ > stamp) return true;
    }
    return false;
  }

  Vector3 Position() const;
  void SetPosition(Vector3 world);
  Quaternion Rotation() const;
  void SetRotation(Quaternion world);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  Vector3 LossyScale() const;

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const;

  void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }
  // Turns by Euler angles in the object's own frame.
  void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }

  Transform* Parent() const { return parent_; }
  // Moves this transform under `parent` (null for the scene root). With worldPositionStays the
  // world placement is kept, else the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  bool IsChildOf(const Transform& ancestor) const;
  size_t ChildCount() const { return children_.size(); }
  Transform& Child(size_t index) const { return *children_[index]; }
  const std::vector<Transform*>& Children() const { return children_; }
  // A descendant by name, or by a path of names like "Body/Wheel".
  Transform* Find(std::string_view path) const;
  Transform& Root();

 private:
  friend class SceneObject;
  friend class Scene;

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  // The world position and rotation as last worked out, good while no transform anywhere has
  // changed since (their stamps equal the change count): the same values, computed once between
  // changes however many colliders, children and draws ask.
  uint64_t changeStamp_ = 0;  // the change count of its own last change
  void Touch() { changeStamp_ = ++changeCount_; }
  mutable uint64_t positionStamp_ = ~0ull;
  mutable uint64_t rotationStamp_ = ~0ull;
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  static inline uint64_t changeCount_ = 0;
};

}  // namespace engine
