/*
 * Keeps one Bullet body matched to the component's settings and the colliders it owns. Enabling
 * builds the body, takes over colliders that stood alone, then shapes, flags and constrains it
 * before the world gets it; disabling gives the colliders back. Changes to the shape or the
 * kinematic state take a body out of the world, alter it and add it again. RebuildShape sets the
 * shape offset, and BodyFrame, ObjectPlacement and InBodySpace use it to convert between the
 * object's placement and Bullet's frame.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/SceneObject.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// The inertia of a solid box filling the shape's bounds, in the shape's own frame: what Bullet's
// compound gives itself, so a lone shape turns as it did inside one.
btVector3 BoxInertia(const btCollisionShape& shape, float mass) {
  // About each axis a solid box has a twelfth of its mass times the squares of its other two
  // sides: mass 12 and sides 1, 2, 3 give (13, 10, 5).
  btVector3 low, high;
  shape.getAabb(btTransform::getIdentity(), low, high);
  const btVector3 size = high - low;
  const btScalar x2 = size.x() * size.x(), y2 = size.y() * size.y(), z2 = size.z() * size.z();
  return btVector3(y2 + z2, x2 + z2, x2 + y2) * (mass / btScalar(12.0));
}

}  // namespace

Rigidbody::Rigidbody() {
  // Made with its object, so a body first switched on mid-stage (one of a pool) allocates no list.
  colliders_.reserve(4);
  found_.reserve(4);
}
// Colliders keep the body above them (Collider::OwnerBody) until the hearing version changes; a
// body coming or going changes it.
Rigidbody::~Rigidbody() { Component::NoteHearingChange(); }

// A lone shape has no child index (ForEachChild passes -1 for it), so an index out of range falls
// back to the first collider. Null comes back only when the body has no colliders.
Collider* Rigidbody::ColliderAt(int index) const {
  if (colliders_.empty()) return nullptr;
  if (index < 0 || index >= static_cast<int>(colliders_.size())) return colliders_.front();
  return colliders_[static_cast<size_t>(index)];
}

bool Rigidbody::UsesCompound() const { return body_ && compound_ && body_->getCollisionShape() == compound_.get(); }

void Rigidbody::OnEnable() {
  Component::NoteHearingChange();
  world_ = &PhysicsWorld::Of(scene());
  compound_ = std::make_unique<btCompoundShape>(true, 4);
  empty_ = std::make_unique<btSphereShape>(0.05f);
  shapeOffset_ = false;
  const btTransform start = bullet::MakeTransform(transform().Position(), transform().Rotation());
  motion_ = std::make_unique<btDefaultMotionState>(start);
  btRigidBody::btRigidBodyConstructionInfo info(std::max(Mass, 1e-4f), motion_.get(), empty_.get());
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  body_->setUserIndex(bullet::kBody);
  writtenPosition_ = transform().Position();
  writtenRotation_ = transform().Rotation();
  syncedAt_ = 0;

  // Adopt the colliders below that belong to this body and already stand on their own.
  std::vector<Collider*>& found = found_;  // kept, so a body enabled again allocates nothing here
  found.clear();
  sceneObject().GetComponentsInChildren<Collider>(found);
  for (Collider* c : found) {
    if (c->IsTrigger || !c->IsActiveAndEnabled() || !c->world_ || c->body_ || c->IsMesh()) continue;
    if (c->OwnerBody() != this) continue;
    world_->RemoveStandalone(*c);
    c->body_ = this;
    colliders_.push_back(c);
  }
  // The order matters: ApplyFlags works out the inertia from the shape RebuildShape has just
  // chosen, and the world gets the body only once it is complete.
  RebuildShape();
  ApplyFlags();
  ApplyConstraints();
  world_->AddBody(*this);
}

void Rigidbody::OnDisable() {
  Component::NoteHearingChange();
  if (!world_) return;
  world_->RemoveBody(*this);
  // Colliders that are still on become static ones of their own, once the body has none. The
  // list gets its room back, so a body enabled again (a ragdoll thrown anew) allocates nothing.
  std::vector<Collider*>& left = left_;
  left.swap(colliders_);
  for (Collider* c : left) {
    c->body_ = nullptr;
    if (c->IsActiveAndEnabled()) world_->AddStandalone(*c);
  }
  left.clear();
  left.swap(colliders_);
  // The body goes first because it holds raw pointers to the motion state and the shapes freed
  // after it.
  body_.reset();
  motion_.reset();
  compound_.reset();
  empty_.reset();
}

void Rigidbody::Attach(Collider& collider) {
  collider.body_ = this;
  colliders_.push_back(&collider);
  if (!inWorld_) return;
  world_->RemoveBody(*this);
  RebuildShape();
  ApplyFlags();
  world_->AddBody(*this);
}

void Rigidbody::Detach(Collider& collider) {
  auto it = std::find(colliders_.begin(), colliders_.end(), &collider);
  if (it == colliders_.end()) return;
  // Erasing shifts the later colliders down by one, so the compound has to be rebuilt for child i
  // to stay colliders_[i]: without child 1 of three, the old child 2 becomes child 1.
  colliders_.erase(it);
  collider.body_ = nullptr;
  if (!inWorld_) return;
  world_->RemoveBody(*this);
  RebuildShape();
  ApplyFlags();
  world_->AddBody(*this);
}

void Rigidbody::RebuildShape() {
  while (compound_->getNumChildShapes() > 0) compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
  const Vector3 bodyPosition = transform().Position();
  const Quaternion bodyRotation = transform().Rotation();
  const btTransform toBody = bullet::MakeTransform(bodyPosition, bodyRotation).inverse();
  btTransform lone = btTransform::getIdentity();
  for (Collider* c : colliders_) {
    // The scale is set before addChildShape, since the compound takes in the child's bounds as it
    // is added.
    c->shape_->setLocalScaling(bullet::AbsScale(c->transform().LossyScale()));
    const btTransform at = bullet::MakeTransform(c->transform().TransformPoint(c->Center), c->transform().Rotation());
    lone = toBody * at;
    compound_->addChildShape(lone, c->shape_.get());
  }
  // The compound costs every pair of the body a pass through Bullet's compound algorithm; a lone
  // shape needs none: the body's frame moves to where the shape stands instead.
  const bool wasOffset = shapeOffset_;
  const Vector3 wasAt = shapeAt_;
  const Quaternion wasTurn = shapeTurn_;
  const bool alone = colliders_.size() == 1;
  // After the loop `lone` holds the last collider's frame, which counts only when there is just
  // one. A collider centred 1 above an unscaled, unturned object gives shapeAt_ (0, 1, 0), so
  // Bullet's body stands 1 above the object.
  shapeOffset_ = alone && !(lone == btTransform::getIdentity());
  shapeAt_ = shapeOffset_ ? FromBt(lone.getOrigin()) : Vector3::Zero();
  shapeTurn_ = shapeOffset_ ? FromBt(lone.getRotation()) : Quaternion::Identity();
  btCollisionShape* shape = colliders_.empty() ? static_cast<btCollisionShape*>(empty_.get())
                            : alone            ? colliders_.front()->shape_.get()
                                               : compound_.get();
  body_->setCollisionShape(shape);
  // Only a changed offset moves Bullet's body, since the same object placement then maps to
  // another frame; otherwise the simulated frame is kept. The interpolation and motion state
  // frames are set too, or they would still hold the old place.
  if (shapeOffset_ != wasOffset || !(shapeAt_ == wasAt) || !(shapeTurn_ == wasTurn)) {
    const btTransform t = BodyFrame(transform().Position(), transform().Rotation());
    body_->setWorldTransform(t);
    body_->setInterpolationWorldTransform(t);
    motion_->setWorldTransform(t);
  }
}

btTransform Rigidbody::BodyFrame(Vector3 position, Quaternion rotation) const {
  const btTransform placed = bullet::MakeTransform(position, rotation);
  return shapeOffset_ ? placed * bullet::MakeTransform(shapeAt_, shapeTurn_) : placed;
}

void Rigidbody::ObjectPlacement(const btTransform& frame, Vector3& position, Quaternion& rotation) const {
  if (!shapeOffset_) {
    position = FromBt(frame.getOrigin());
    rotation = FromBt(frame.getRotation());
    return;
  }
  const btTransform placed = frame * bullet::MakeTransform(shapeAt_, shapeTurn_).inverse();
  position = FromBt(placed.getOrigin());
  rotation = FromBt(placed.getRotation());
}

// The inverse goes on the left because the frame is relative to the object, not the world: with
// shapeAt_ (0, 1, 0) and no turn, the object's origin lies at (0, -1, 0) in the body.
btTransform Rigidbody::InBodySpace(const btTransform& objectFrame) const {
  return shapeOffset_ ? bullet::MakeTransform(shapeAt_, shapeTurn_).inverse() * objectFrame : objectFrame;
}

void Rigidbody::ApplyFlags() {
  int flags = body_->getCollisionFlags();
  if (IsKinematic) {
    body_->setMassProps(0.0f, btVector3(0, 0, 0));
    body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setActivationState(DISABLE_DEACTIVATION);
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    const float mass = std::max(Mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (colliders_.empty()) {
      empty_->calculateLocalInertia(mass, inertia);
    } else if (UsesCompound()) {
      compound_->calculateLocalInertia(mass, inertia);
    } else {
      inertia = BoxInertia(*body_->getCollisionShape(), mass);
    }
    body_->setMassProps(mass, inertia);
    body_->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Plain setActivationState does not leave DISABLE_DEACTIVATION, the state a kinematic body is
    // held in, so a released body has to be forced back to active.
    body_->forceActivationState(ACTIVE_TAG);
    body_->activate(true);
  }
  body_->updateInertiaTensor();
  // Bullet takes damping as the share of speed lost per second, so 0.05 leaves 95% after one
  // second and 1 stops the body within a step.
  body_->setDamping(std::clamp(Drag, 0.0f, 1.0f), std::clamp(AngularDrag, 0.0f, 1.0f));
  if (UseGravity) {
    body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  } else {
    // The flag keeps the world from giving the body its gravity when it is added, and the zero
    // below clears any it was given before.
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
}

void Rigidbody::ApplyConstraints() {
  auto free = [&](uint32_t flag) { return (Constraints & flag) ? 0.0f : 1.0f; };
  body_->setLinearFactor(btVector3(free(FreezePositionX), free(FreezePositionY), free(FreezePositionZ)));
  body_->setAngularFactor(btVector3(free(FreezeRotationX), free(FreezeRotationY), free(FreezeRotationZ)));
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (IsKinematic == kinematic) return;
  IsKinematic = kinematic;
  if (!inWorld_) return;
  world_->RemoveBody(*this);
  if (!kinematic) {
    // Released where the game last put it.
    const btTransform t = BodyFrame(transform().Position(), transform().Rotation());
    body_->setWorldTransform(t);
    body_->setInterpolationWorldTransform(t);
    motion_->setWorldTransform(t);
    writtenPosition_ = transform().Position();
    writtenRotation_ = transform().Rotation();
    syncedAt_ = 0;
  }
  ApplyFlags();
  world_->AddBody(*this);
}

void Rigidbody::SetDetectCollisions(bool detect) {
  if (DetectCollisions == detect) return;
  DetectCollisions = detect;
  if (!inWorld_) return;
  world_->RemoveBody(*this);
  world_->AddBody(*this);
}

void Rigidbody::SetConstraints(uint32_t constraints) {
  Constraints = constraints;
  if (body_) ApplyConstraints();
}

// Inertia scales with mass, so ApplyFlags runs again. A dynamic body wakes; a kinematic one keeps
// a Bullet mass of 0 and takes the new value when released.
void Rigidbody::SetMass(float mass) {
  Mass = mass;
  if (body_) ApplyFlags();
}

Vector3 Rigidbody::Velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : Vector3::Zero(); }

void Rigidbody::SetVelocity(Vector3 velocity) {
  if (!body_ || IsKinematic) return;
  body_->setLinearVelocity(ToBt(velocity));
  body_->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const { return body_ ? FromBt(body_->getAngularVelocity()) : Vector3::Zero(); }

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
  if (!body_ || IsKinematic) return;
  body_->setAngularVelocity(ToBt(velocity));
  body_->activate(true);
}

// Bullet divides by mass, so Acceleration and VelocityChange are multiplied by it first: an
// Acceleration of 3 on mass 2 becomes a force of 6. The mass has the same floor as in ApplyFlags,
// so that the two cancel.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (!body_ || IsKinematic) return;
  const float mass = std::max(Mass, 1e-4f);
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: body_->applyCentralForce(ToBt(force * mass)); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: body_->applyCentralImpulse(ToBt(force * mass)); break;
  }
  body_->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!body_ || IsKinematic) return;
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    body_->applyTorque(ToBt(torque));
  } else {
    body_->applyTorqueImpulse(ToBt(torque));
  }
  body_->activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier, ForceMode mode) {
  if (!body_ || IsKinematic) return;
  const Vector3 centre = FromBt(body_->getCenterOfMassPosition());
  const Vector3 from = position - Vector3::Up() * upwardsModifier;
  const Vector3 offset = centre - from;
  const float distance = offset.Magnitude();
  // With force 100 and radius 10, a body 4 away is pushed with 60. Distance runs from the lowered
  // centre, so the modifier can put a body out of range as well as tilt the push upwards. A radius
  // of zero or less skips both the cut-off and the fade.
  if (radius > 0.0f && distance > radius) return;
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  AddForce(offset.Normalized() * (force * falloff), mode);
}

void Rigidbody::WakeUp() {
  if (body_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

}  // namespace engine
