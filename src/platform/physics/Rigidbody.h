#pragma once
// A rigid body on Bullet. Dynamic bodies are simulated and write their placement back to their
// transform; kinematic ones follow their transform each physics step. Its shape is every
// non-trigger collider on its object and on descendants that have no body of their own. A body of
// one collider takes that collider's shape as its own, and Bullet's body then stands where the
// shape does (its centre of mass at the shape's centre, the object placed back from it after every
// step); a body of several is a compound of their shapes about the object's origin. Either way it
// turns with the inertia of its shapes' box of bounds.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Component.h"

class btRigidBody;
class btCompoundShape;
class btTransform;
class btDefaultMotionState;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Bit flags of what a body may not do.
enum RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // Set before the body is created, or through the setters afterwards.
  float Mass = 1.0f;
  float Drag = 0.0f;
  float AngularDrag = 0.05f;
  bool UseGravity = true;
  bool IsKinematic = false;
  bool DetectCollisions = true;
  uint32_t Constraints = RigidbodyConstraints::None;

  void SetKinematic(bool kinematic);
  void SetDetectCollisions(bool detect);
  void SetConstraints(uint32_t constraints);
  void SetMass(float mass);

  Vector3 Velocity() const;
  void SetVelocity(Vector3 velocity);
  Vector3 AngularVelocity() const;  // radians per second
  void SetAngularVelocity(Vector3 velocity);
  // At the centre of mass. Force and Acceleration act over the next physics step.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // Pushes away from `position`; with a radius of 0 at full strength whatever the distance,
  // otherwise fading to nothing at the radius. The upward modifier lowers the centre of the push.
  void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  void WakeUp();
  bool IsSleeping() const;
  bool IsInWorld() const { return inWorld_; }

  void OnEnable() override;
  void OnDisable() override;

  // The collider behind compound child `index` (the only one when there is one).
  Collider* ColliderAt(int index) const;
  // Whether the body's shape is its compound, rather than its one collider's own shape.
  bool UsesCompound() const;
  // Every child shape with its world placement, for queries.
  template <class Fn>
  void ForEachChild(Fn&& fn) const;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  friend class Joint;

  void Attach(Collider& collider);
  void Detach(Collider& collider);
  void RebuildShape();
  void ApplyConstraints();
  void ApplyFlags();
  // Bullet's frame of the body for its object placed at (position, rotation), and the object's
  // placement for a frame of Bullet's; the same but for a lone shape placed away from the object.
  btTransform BodyFrame(Vector3 position, Quaternion rotation) const;
  void ObjectPlacement(const btTransform& frame, Vector3& position, Quaternion& rotation) const;
  // A frame given in the object's space, in the space of Bullet's body.
  btTransform InBodySpace(const btTransform& objectFrame) const;

  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btCollisionShape> empty_;
  std::unique_ptr<btDefaultMotionState> motion_;
  std::vector<Collider*> colliders_;  // compound child i is colliders_[i]
  std::vector<Collider*> found_;      // colliders below, gathered when enabled
  std::vector<Collider*> left_;       // the colliders a disabled body lets go of
  // Where a lone collider's shape stands in the object's space; none with a compound.
  bool shapeOffset_ = false;
  Vector3 shapeAt_;
  Quaternion shapeTurn_;
  PhysicsWorld* world_ = nullptr;
  bool inWorld_ = false;
  Vector3 writtenPosition_;
  Quaternion writtenRotation_;
  uint64_t syncedAt_ = 0;       // the transform change count when its placement was last read
  Vector3 velocityBeforeStep_;  // what a contact reports: the speed of the impact, not after it
};

}  // namespace engine

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace engine {
template <class Fn>
void Rigidbody::ForEachChild(Fn&& fn) const {
  if (!body_ || colliders_.empty()) return;
  const btTransform& at = body_->getWorldTransform();
  if (!UsesCompound()) {
    fn(colliders_.front(), body_->getCollisionShape(), at, -1);
    return;
  }
  for (int i = 0; i < compound_->getNumChildShapes(); ++i) {
    fn(colliders_[static_cast<size_t>(i)], compound_->getChildShape(i), at * compound_->getChildTransform(i), i);
  }
}
}  // namespace engine
