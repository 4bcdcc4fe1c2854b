/*
 * Stores position, rotation and scale relative to the parent and works out world values by going
 * up the parent chain. World position and rotation are cached with the change count they were
 * computed at, and reused while that count stands. Code that writes local values calls Touch
 * afterwards.
 */
#include "platform/runtime/Transform.h"

#include <algorithm>

#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"

namespace engine {
namespace {

// A zero axis gives 0 instead of infinity: (2, 0, 4) becomes (0.5, 0, 0.25).
Vector3 Inverted(Vector3 s) {
  return {s.x != 0.0f ? 1.0f / s.x : 0.0f, s.y != 0.0f ? 1.0f / s.y : 0.0f, s.z != 0.0f ? 1.0f / s.z : 0.0f};
}

}  // namespace

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint from the outermost parent inwards. With position 1, scale 2 and no
// rotation, local 3 maps to 7, and back through (7 - 1) * 0.5 to 3.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  return Vector3::Scale(Inverted(localScale_), Quaternion::Inverse(localRotation_) * (p - localPosition_));
}

Vector3 Transform::InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(Rotation()) * world; }

Vector3 Transform::Position() const {
  if (!parent_) return localPosition_;
  if (positionStamp_ != changeCount_) {
    worldPosition_ = parent_->TransformPoint(localPosition_);
    positionStamp_ = changeCount_;
  }
  return worldPosition_;
}

void Transform::SetPosition(Vector3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Touch();
}

Quaternion Transform::Rotation() const {
  if (!parent_) return localRotation_;
  if (rotationStamp_ != changeCount_) {
    worldRotation_ = parent_->Rotation() * localRotation_;
    rotationStamp_ = changeCount_;
  }
  return worldRotation_;
}

void Transform::SetRotation(Quaternion world) {
  // Normalizing keeps rounding errors from building up over repeated sets.
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->Rotation()) * world : world).Normalized();
  Touch();
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vector3 Transform::LossyScale() const {
  return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // Moving under itself or a descendant would close a loop, and the walks up the chain would never
  // end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
  // World values are read before relinking, while they still follow from the old parent.
  Vector3 position = Position();
  Quaternion rotation = Rotation();
  Vector3 scale = LossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Touch();
  Component::NoteHearingChange();
  if (worldPositionStays) {
    SetPosition(position);
    SetRotation(rotation);
    Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3::One();
    // World scale 2 under a parent of scale 4 gives local 0.5; an axis where the parent's scale is
    // 0 becomes 0.
    localScale_ = Vector3::Scale(scale, Inverted(parentScale));
    Touch();
  }
  // Comes last, so lifecycle calls it sets off see the object in its final place.
  owner_->RefreshActiveInHierarchy();
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  std::string_view first = path;
  std::string_view rest;
  if (size_t slash = path.find('/'); slash != std::string_view::npos) {
    first = path.substr(0, slash);
    rest = path.substr(slash + 1);
  }
  for (Transform* child : children_) {
    if (child->owner_->Name != first) continue;
    if (rest.empty()) return child;
    // A miss does not end the search, as a later sibling of the same name may hold the rest of the
    // path.
    if (Transform* found = child->Find(rest)) return found;
  }
  return nullptr;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace engine
