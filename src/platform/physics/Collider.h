#pragma once
// Colliders give a scene object a shape for contacts, triggers and queries. A collider whose
// object (or an ancestor) carries a Rigidbody becomes part of that body; any other collider is a
// static collision object that follows its transform. Triggers always stand on their own, carry no
// contact response, and report enter and leave.
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  bool IsTrigger = false;
  Vector3 Center;  // offset of the shape in the object's local space

  // Switching while enabled moves the collider between its body and a trigger of its own.
  void SetTrigger(bool trigger);
  Rigidbody* AttachedRigidbody() const { return body_; }
  // The nearest body on its object or above, which hears its contacts too, whether or not the
  // collider is part of it (a trigger never is). Kept from one call to the next until the
  // hierarchy or the bodies in it change (Component::HearingVersion), so pairs ask it freely.
  Rigidbody* OwnerBody() const;
  int LayerOf() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Only the road's mesh says yes: it never joins a body.
  virtual bool IsMesh() const { return false; }
  // Waits for what of the shape is still being made in the background (a mesh's search tree);
  // the world calls it before it steps, queries or lets go of the collider.
  virtual void FinishShape() const {}
  // The shape in the collider's own units; the object's scale is applied by the engine.
  virtual std::unique_ptr<btCollisionShape> MakeShape() const = 0;
  // Re-make the shape after a size change, when enabled.
  void Rebuild();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // when standing on its own
  PhysicsWorld* world_ = nullptr;
  Rigidbody* body_ = nullptr;  // when part of a body's shape
  mutable Rigidbody* owner_ = nullptr;
  mutable uint64_t ownerVersion_ = ~0ull;  // the hearing version owner_ was found at
  // Its place in the order in which its world first saw it touch something: pairs are told in
  // this order, the same in every world fed the same steps (registry slots are not).
  uint64_t pairOrder_ = 0;
  Vector3 lastPosition_;
  Quaternion lastRotation_;
  Vector3 lastScale_;
  Vector3 lastCenter_;
  uint64_t syncedAt_ = 0;  // the transform change count when its placement was last worked out
};

class BoxCollider : public Collider {
 public:
  Vector3 Size = Vector3::One();
  void SetSize(Vector3 size) {
    Size = size;
    Rebuild();
  }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape() const override;
};

class SphereCollider : public Collider {
 public:
  float Radius = 0.5f;
  void SetRadius(float radius) {
    Radius = radius;
    Rebuild();
  }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape() const override;
};

class CapsuleCollider : public Collider {
 public:
  float Radius = 0.5f;
  float Height = 2.0f;  // end to end, caps included
  int Direction = 1;    // 0 along x, 1 along y, 2 along z

 protected:
  std::unique_ptr<btCollisionShape> MakeShape() const override;
};

// A static triangle mesh, for the road. It never joins a moving body.
class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;
  void SetTriangles(std::vector<Vector3> vertices, std::vector<uint32_t> indices);

 protected:
  // The shape's search tree is built on a thread of its own, so loading goes on meanwhile.
  std::unique_ptr<btCollisionShape> MakeShape() const override;
  bool IsMesh() const override { return true; }
  void FinishShape() const override;

 private:
  struct MeshData;
  std::vector<Vector3> vertices_;
  std::vector<uint32_t> indices_;
  mutable std::unique_ptr<MeshData> data_;
};

}  // namespace engine
