#pragma once
// A joint between the body on this object and a connected body, for ragdolls. The joint holds
// the two bodies in the pose they had when it was made, within its limits.
#include <memory>

#include "platform/math/Vector3.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Component.h"

class btTypedConstraint;
class btDiscreteDynamicsWorld;

namespace engine {

class PhysicsWorld;

enum class JointKind { Ball, Hinge, ConeTwist, Fixed };

class Joint : public Behaviour {
 public:
  Joint();
  ~Joint() override;

  JointKind Kind = JointKind::ConeTwist;
  Ref<Rigidbody> ConnectedBody;  // none: fixed to the world
  Vector3 Anchor;                // in this object's local space
  Vector3 Axis = Vector3::Right();
  float SwingLimit = 30.0f;  // degrees, cone twist
  float TwistLimit = 20.0f;  // degrees, cone twist
  float LowLimit = -45.0f;   // degrees, hinge
  float HighLimit = 45.0f;   // degrees, hinge

  bool IsConnected() const { return constraint_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  // Makes the constraint once both bodies are in the world.
  void TryConnect(btDiscreteDynamicsWorld& world);

  std::unique_ptr<btTypedConstraint> constraint_;
  PhysicsWorld* world_ = nullptr;
  Rigidbody* bodyA_ = nullptr;
  Rigidbody* bodyB_ = nullptr;
};

}  // namespace engine
