#include "platform/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/math/Mathf.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/SceneObject.h"

namespace engine {

Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::OnEnable() {
  world_ = &PhysicsWorld::Of(scene());
  world_->AddJoint(*this);
}

void Joint::OnDisable() {
  if (world_) world_->RemoveJoint(*this);
}

void Joint::TryConnect(btDiscreteDynamicsWorld& world) {
  Rigidbody* a = sceneObject().GetComponent<Rigidbody>();
  Rigidbody* b = ConnectedBody.Get();
  if (!a || !a->IsInWorld() || (ConnectedBody.IsSet() && (!b || !b->IsInWorld()))) return;

  // Frame on A: at the anchor, its x axis along Axis (the twist axis; hinges turn about z).
  const Vector3 anchor = Vector3::Scale(transform().LossyScale(), Anchor);
  const Quaternion axisTurn = Quaternion::FromToRotation(Vector3::Right(), Axis.Normalized());
  btTransform frameA = bullet::MakeTransform(anchor, axisTurn);
  if (Kind == JointKind::Hinge) {
    frameA = bullet::MakeTransform(anchor, Quaternion::FromToRotation(Vector3::Forward(), Axis.Normalized()));
  }
  btRigidBody& bodyA = *a->body_;
  // Bullet's body may stand away from its object (a lone shape off the object's origin).
  frameA = a->InBodySpace(frameA);
  // Frame on B: the same world frame in B's space, so the joint starts at rest in this pose.
  const btTransform world_frame = bodyA.getWorldTransform() * frameA;
  const btTransform frameB = b ? b->body_->getWorldTransform().inverse() * world_frame : world_frame;

  switch (Kind) {
    case JointKind::Ball:
      constraint_ =
          b ? std::make_unique<btPoint2PointConstraint>(bodyA, *b->body_, frameA.getOrigin(), frameB.getOrigin())
            : std::make_unique<btPoint2PointConstraint>(bodyA, frameA.getOrigin());
      break;
    case JointKind::Hinge: {
      auto hinge = b ? std::make_unique<btHingeConstraint>(bodyA, *b->body_, frameA, frameB)
                     : std::make_unique<btHingeConstraint>(bodyA, frameA);
      hinge->setLimit(LowLimit * Mathf::Deg2Rad, HighLimit * Mathf::Deg2Rad);
      constraint_ = std::move(hinge);
      break;
    }
    case JointKind::ConeTwist: {
      auto cone = b ? std::make_unique<btConeTwistConstraint>(bodyA, *b->body_, frameA, frameB)
                    : std::make_unique<btConeTwistConstraint>(bodyA, frameA);
      cone->setLimit(SwingLimit * Mathf::Deg2Rad, SwingLimit * Mathf::Deg2Rad, TwistLimit * Mathf::Deg2Rad);
      constraint_ = std::move(cone);
      break;
    }
    case JointKind::Fixed:
      if (!b) return;  // fixing a body to the world: make it kinematic instead
      constraint_ = std::make_unique<btFixedConstraint>(bodyA, *b->body_, frameA, frameB);
      break;
  }
  bodyA_ = a;
  bodyB_ = b;
  world.addConstraint(constraint_.get(), true);
}

}  // namespace engine
