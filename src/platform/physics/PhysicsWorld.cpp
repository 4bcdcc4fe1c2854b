#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletMemoryPool.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// Before any Bullet object exists: every block Bullet allocates comes from the pool.
const bool bulletPoolInstalled = BulletMemoryPool::Install();

// A contact point closer than this counts as touching.
constexpr btScalar kTouching = 1e-4f;

uint64_t KeyOf(const Collider& c) {
  const ObjectId id = c.Id();
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

Collider* ColliderOf(const btCollisionObject* object, int childIndex);

// The collider behind a pair key, or null once it is freed or marked for destruction.
Collider* LiveCollider(uint64_t key) {
  const ObjectId id{static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key & 0xFFFFFFFFu)};
  return dynamic_cast<Collider*>(ObjectRegistry::Resolve(id));
}

void CallOnObject(SceneObject& object, const auto& call) {
  const auto& components = object.Components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (c->IsActiveAndEnabled()) call(*c);
  }
}

// Every live component of the collider's object, and of its body's object when that is another.
void Deliver(Collider& self, const auto& call) {
  SceneObject& own = self.sceneObject();
  CallOnObject(own, call);
  Rigidbody* body = self.OwnerBody();
  if (body && &body->sceneObject() != &own && self.IsAlive()) CallOnObject(body->sceneObject(), call);
}

}  // namespace

struct PhysicsWorld::Impl {
  // Bullet's dispatcher, told which pairs are worth a narrow phase: those whose layers meet, and
  // of those only the ones that move a dynamic body or that someone hears. A pair of static and
  // kinematic colliders that no component listens to can change nothing, so it is never tested
  // (stock Bullet filters static and kinematic pairs out altogether; here they stay while heard,
  // for the triggers and contacts the game listens to).
  //
  // A pair of static, kinematic and sleeping colliders that has been tested since either of them
  // last moved is not tested again: the same shapes in the same places give the same points, so the
  // manifold Bullet keeps for the pair still holds. (Stock Bullet skips sleeping bodies against
  // static ones because its static bodies sleep too; here static colliders stay awake, as they must
  // for the static pairs that are heard.) A collision object's third user index is the step at
  // which it last moved or was placed; a pair's spare slot the step at which it was last tested.
  struct Dispatcher : btCollisionDispatcher {
    Dispatcher(btCollisionConfiguration* configuration, const Impl& owner)
        : btCollisionDispatcher(configuration), impl(&owner) {
      setNearCallback(&Dispatcher::Near);
    }
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
      return btCollisionDispatcher::needsCollision(a, b) && impl->Worthwhile(a, b);
    }

    // Static and kinematic objects move only when the game moves them; a dynamic body that sleeps
    // does not move at all.
    static bool StandsStill(const btCollisionObject* object) {
      return object->isStaticOrKinematicObject() || !object->isActive();
    }

    static int TestedAt(const btBroadphasePair& pair) {
      return static_cast<int>(reinterpret_cast<uintptr_t>(pair.m_internalInfo1));
    }

    static void Near(btBroadphasePair& pair, btCollisionDispatcher& base, const btDispatcherInfo& info) {
      auto& self = static_cast<Dispatcher&>(base);
      if (info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE) {
        defaultNearCallback(pair, base, info);
        return;
      }
      auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
      auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
      if (!self.needsCollision(a, b)) return;
      const int tested = TestedAt(pair);
      if (pair.m_algorithm && tested != 0 && StandsStill(a) && StandsStill(b) && a->getUserIndex3() <= tested &&
          b->getUserIndex3() <= tested) {
        return;
      }
      const btCollisionObjectWrapper wrapA(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
      const btCollisionObjectWrapper wrapB(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
      if (!pair.m_algorithm)
        pair.m_algorithm = base.findAlgorithm(&wrapA, &wrapB, nullptr, BT_CONTACT_POINT_ALGORITHMS);
      if (!pair.m_algorithm) return;
      ++self.tested;
      btManifoldResult result(&wrapA, &wrapB);
      pair.m_algorithm->processCollision(&wrapA, &wrapB, info, &result);
      pair.m_internalInfo1 = reinterpret_cast<void*>(static_cast<uintptr_t>(self.impl->step));
    }

    const Impl* impl;
    size_t tested = 0;  // pairs through the narrow phase in the step under way or the last one
  };

  explicit Impl(Scene& s) : scene(&s) {
    world.setGravity(btVector3(0, -9.81f, 0));
    queryObject.setCollisionShape(&querySphere);
    queryObject.setUserIndex(bullet::kQuery);
    stack.reserve(256);
    current.reserve(64);
    previous.reserve(64);
    events.reserve(64);
    // Room for a busy stage's bodies (ragdolls thrown included) and joints, so that none of
    // them coming and going grows a list mid-stage.
    bodies.reserve(512);
    joints.reserve(512);
  }

  Scene* scene;
  // Bullet's own pools for manifolds and collision algorithms, made with every world: room for
  // the stage's busiest moments (a few hundred pairs); past it Bullet takes from its allocator,
  // BulletMemoryPool. Bullet's default of 4,096 each would take and touch megabytes at every load.
  static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
  }
  btDefaultCollisionConfiguration configuration{PoolSizes()};
  Dispatcher dispatcher{&configuration, *this};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Bullet works out every collision object's bounding box again at every step. Static and
  // kinematic ones move only when the game moves them, and SyncBeforeStep (and the adding of each)
  // sets their boxes then; so a step refreshes only the dynamic bodies that are awake.
  struct DynamicsWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
      for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!o->isStaticOrKinematicObject() && o->isActive()) updateSingleAabb(o);
      }
    }
  };
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  std::vector<Collider*> standalone;
  std::vector<Collider*> unfinished;  // standing colliders whose shapes are still being made
  void FinishShapes() {
    for (Collider* c : unfinished) c->FinishShape();
    unfinished.clear();
  }
  std::vector<Rigidbody*> bodies;
  std::vector<Joint*> joints;
  uint64_t syncedChangeCount = ~0ull;
  // The number of the step under way or next to run; what moves now is seen by that step.
  int step = 1;
  void NoteMoved(btCollisionObject& object) const { object.setUserIndex3(step); }

  uint64_t nextPairOrder = 0;
  uint64_t OrderOf(Collider& c) {
    if (c.pairOrder_ == 0) c.pairOrder_ = ++nextPairOrder;
    return c.pairOrder_;
  }

  struct Pair {
    uint64_t orderA, orderB;  // the order they are told in
    uint64_t keyA, keyB;      // their ids, to find them again a step later
    Collider* a;
    Collider* b;
    bool trigger;
    Contact contactForA;
    bool operator<(const Pair& o) const { return orderA != o.orderA ? orderA < o.orderA : orderB < o.orderB; }
  };
  std::vector<Pair> current;
  std::vector<Pair> previous;
  enum class EventKind { ContactBegin, TriggerEnter, TriggerExit };
  struct Event {
    EventKind kind;
    Ref<Collider> a, b;
    Contact contactForA;
  };
  std::vector<Event> events;

  // What a step's manifolds say, in CollectPairs: the touching pairs, then the events they start.
  bool ReadPair(const btPersistentManifold& manifold, Pair& pair);
  static void GatherPoints(const btPersistentManifold& manifold, bool swap, Contact& c);
  static Vector3 ImpactVelocity(const Rigidbody* r);
  void SortPairs();
  void QueueChanges();
  void QueueBegin(const Pair& p);
  void QueueExit(const Pair& p);

  // Sphere queries: one reused object and a reused traversal stack, so queries never allocate.
  btSphereShape querySphere{1.0f};
  btCollisionObject queryObject;
  mutable btAlignedObjectArray<const btDbvtNode*> stack;

  // For each layer, the layers whose colliders never meet it.
  uint32_t ignoredLayers[32] = {};
  bool anyIgnored = false;

  bool LayersMeet(const btCollisionObject* a, const btCollisionObject* b) const {
    if (!anyIgnored) return true;
    const auto groupA = static_cast<uint32_t>(a->getBroadphaseHandle()->m_collisionFilterGroup);
    const auto groupB = static_cast<uint32_t>(b->getBroadphaseHandle()->m_collisionFilterGroup);
    for (uint32_t bits = groupA; bits != 0; bits &= bits - 1) {
      if (groupB & ~ignoredLayers[std::countr_zero(bits)]) return true;
    }
    return false;
  }

  static bool ObjectHears(const SceneObject& object) {
    for (const auto& c : object.Components()) {
      if (c->HearsContacts()) return true;
    }
    return false;
  }

  // Whether any component that a contact of this collision object is delivered to listens.
  static bool Heard(const btCollisionObject* object) {
    switch (object->getUserIndex()) {
      case bullet::kStandalone: {
        const auto* collider = static_cast<const Collider*>(object->getUserPointer());
        if (ObjectHears(collider->sceneObject())) return true;
        const Rigidbody* body = collider->OwnerBody();
        return body && ObjectHears(body->sceneObject());
      }
      case bullet::kBody: {
        const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
        if (ObjectHears(body->sceneObject())) return true;
        for (const Collider* c : body->colliders_) {
          if (ObjectHears(c->sceneObject())) return true;
        }
        return false;
      }
      default: return true;
    }
  }

  // Whether each collision object is heard, kept in its second user index and worked out again
  // whenever hearing may have changed (see Component::HearingVersion) or objects come and go.
  uint64_t hearingVersion = ~0ull;
  static void NoteHeard(btCollisionObject* object) { object->setUserIndex2(Heard(object) ? 1 : 0); }
  void RefreshHearing() {
    if (hearingVersion == Component::HearingVersion()) return;
    hearingVersion = Component::HearingVersion();
    for (Collider* c : standalone) NoteHeard(c->object_.get());
    for (Rigidbody* b : bodies) {
      if (b->inWorld_) NoteHeard(b->body_.get());
    }
  }

  bool Worthwhile(const btCollisionObject* a, const btCollisionObject* b) const {
    if (!a->getBroadphaseHandle() || !b->getBroadphaseHandle() || !LayersMeet(a, b)) return false;
    if (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()) return true;
    if (a->getUserIndex2() == 0 && b->getUserIndex2() == 0) return false;
    return !(IsMesh(a) && Bodiless(b)) && !(IsMesh(b) && Bodiless(a));
  }

  // The road's mesh is scenery: what stands on it without a body (a turret's range, a crusher, a
  // pickup) never moves relative to it in a way anyone plays on, and the mesh test is the costly one.
  static bool IsMesh(const btCollisionObject* o) {
    return o->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
  }
  static bool Bodiless(const btCollisionObject* o) {
    if (o->getUserIndex() != bullet::kStandalone) return false;
    const auto* collider = static_cast<const Collider*>(o->getUserPointer());
    return !collider->OwnerBody();
  }
};

namespace {

Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
  switch (object->getUserIndex()) {
    case bullet::kStandalone: return static_cast<Collider*>(object->getUserPointer());
    case bullet::kBody: {
      auto* body = static_cast<Rigidbody*>(object->getUserPointer());
      return body->ColliderAt(childIndex);
    }
    default: return nullptr;
  }
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

PhysicsWorld::~PhysicsWorld() {
  // Components remove themselves when the scene unloads; anything left is only detached here.
  impl_->FinishShapes();
  for (Joint* j : impl_->joints) {
    if (j->constraint_) impl_->world.removeConstraint(j->constraint_.get());
    j->constraint_.reset();
    j->world_ = nullptr;
  }
  for (Rigidbody* b : impl_->bodies) {
    if (b->inWorld_) impl_->world.removeRigidBody(b->body_.get());
    b->inWorld_ = false;
    b->world_ = nullptr;
  }
  for (Collider* c : impl_->standalone) {
    impl_->world.removeCollisionObject(c->object_.get());
    c->world_ = nullptr;
  }
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
  if (auto* existing = dynamic_cast<PhysicsWorld*>(scene.Simulation())) return *existing;
  auto made = std::make_unique<PhysicsWorld>(scene);
  PhysicsWorld& ref = *made;
  scene.SetSimulation(std::move(made));
  return ref;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return;
  uint32_t& a = impl_->ignoredLayers[layerA];
  uint32_t& b = impl_->ignoredLayers[layerB];
  if (ignore) {
    a |= 1u << layerB;
    b |= 1u << layerA;
  } else {
    a &= ~(1u << layerB);
    b &= ~(1u << layerA);
  }
  impl_->anyIgnored = std::any_of(std::begin(impl_->ignoredLayers), std::end(impl_->ignoredLayers),
                                  [](uint32_t layers) { return layers != 0; });
}

Vector3 PhysicsWorld::Gravity() const { return FromBt(impl_->world.getGravity()); }
void PhysicsWorld::SetGravity(Vector3 gravity) { impl_->world.setGravity(ToBt(gravity)); }

size_t PhysicsWorld::CollisionObjectCount() const { return static_cast<size_t>(impl_->world.getNumCollisionObjects()); }

PhysicsWorld::PairCounts PhysicsWorld::CountPairs() const {
  return {static_cast<size_t>(impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs()),
          impl_->dispatcher.tested};
}

void PhysicsWorld::AddStandalone(Collider& c) {
  if (!c.object_) c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object_;
  o.setCollisionShape(c.shape_.get());
  o.setUserPointer(&c);
  o.setUserIndex(bullet::kStandalone);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.IsTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  c.lastPosition_ = c.transform().TransformPoint(c.Center);
  c.lastRotation_ = c.transform().Rotation();
  c.lastScale_ = c.transform().LossyScale();
  c.lastCenter_ = c.Center;
  c.syncedAt_ = Transform::ChangeCount();
  // A mesh's tree is built anew for another scale: never while one is still being built.
  if ((c.shape_->getLocalScaling() - bullet::AbsScale(c.lastScale_)).length2() > SIMD_EPSILON) c.FinishShape();
  c.shape_->setLocalScaling(bullet::AbsScale(c.lastScale_));
  o.setWorldTransform(bullet::MakeTransform(c.lastPosition_, c.lastRotation_));
  impl_->NoteMoved(o);
  impl_->world.addCollisionObject(&o, static_cast<int>(Layers::Bit(c.LayerOf())), -1);
  impl_->world.updateSingleAabb(&o);  // with the margin every box has once a step has seen it
  impl_->standalone.push_back(&c);
  if (c.IsMesh()) impl_->unfinished.push_back(&c);
  Impl::NoteHeard(&o);
}

void PhysicsWorld::RemoveStandalone(Collider& c) {
  c.FinishShape();
  std::erase(impl_->unfinished, &c);
  auto& list = impl_->standalone;
  auto it = std::find(list.begin(), list.end(), &c);
  if (it == list.end()) return;
  list.erase(it);
  impl_->world.removeCollisionObject(c.object_.get());
}

void PhysicsWorld::AddBody(Rigidbody& b) {
  int group = 0;
  int mask = 0;
  if (b.DetectCollisions) {
    uint32_t bits = 0;
    for (Collider* c : b.colliders_) bits |= Layers::Bit(c->LayerOf());
    if (bits == 0) bits = Layers::Bit(b.sceneObject().Layer);
    group = static_cast<int>(bits);
    mask = -1;
  }
  impl_->NoteMoved(*b.body_);
  impl_->world.addRigidBody(b.body_.get(), group, mask);
  impl_->world.updateSingleAabb(b.body_.get());
  Impl::NoteHeard(b.body_.get());
  if (!b.UseGravity) b.body_->setGravity(btVector3(0, 0, 0));
  b.inWorld_ = true;
  if (std::find(impl_->bodies.begin(), impl_->bodies.end(), &b) == impl_->bodies.end()) impl_->bodies.push_back(&b);
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
  // Bullet needs a body's constraints gone before the body.
  for (Joint* j : impl_->joints) {
    if (j->constraint_ && (j->bodyA_ == &b || j->bodyB_ == &b)) {
      impl_->world.removeConstraint(j->constraint_.get());
      j->constraint_.reset();
      j->bodyA_ = j->bodyB_ = nullptr;
    }
  }
  if (b.inWorld_) impl_->world.removeRigidBody(b.body_.get());
  b.inWorld_ = false;
  auto& list = impl_->bodies;
  list.erase(std::remove(list.begin(), list.end(), &b), list.end());
}

void PhysicsWorld::AddJoint(Joint& j) {
  if (std::find(impl_->joints.begin(), impl_->joints.end(), &j) == impl_->joints.end()) impl_->joints.push_back(&j);
}

void PhysicsWorld::RemoveJoint(Joint& j) {
  if (j.constraint_) impl_->world.removeConstraint(j.constraint_.get());
  j.constraint_.reset();
  j.bodyA_ = j.bodyB_ = nullptr;
  auto& list = impl_->joints;
  list.erase(std::remove(list.begin(), list.end(), &j), list.end());
}

void PhysicsWorld::SyncBeforeStep() {
  // Every step and query comes this way first.
  if (!impl_->unfinished.empty()) impl_->FinishShapes();
  if (impl_->syncedChangeCount == Transform::ChangeCount()) return;
  impl_->syncedChangeCount = Transform::ChangeCount();
  // Only placements that may have changed are worked out again: nothing along a collider's
  // chain of transforms changed since its last sync means it stands where it stood.
  const uint64_t now = Transform::ChangeCount();
  for (Collider* c : impl_->standalone) {
    if (c->Center == c->lastCenter_ && !c->transform().ChangedSince(c->syncedAt_)) continue;
    c->syncedAt_ = now;
    c->lastCenter_ = c->Center;
    const Vector3 position = c->transform().TransformPoint(c->Center);
    const Quaternion rotation = c->transform().Rotation();
    const Vector3 scale = c->transform().LossyScale();
    if (position == c->lastPosition_ && rotation == c->lastRotation_ && scale == c->lastScale_) continue;
    if (!(scale == c->lastScale_)) c->shape_->setLocalScaling(bullet::AbsScale(scale));
    c->lastPosition_ = position;
    c->lastRotation_ = rotation;
    c->lastScale_ = scale;
    c->object_->setWorldTransform(bullet::MakeTransform(position, rotation));
    impl_->NoteMoved(*c->object_);
    impl_->world.updateSingleAabb(c->object_.get());
  }
  // Bodies, their transforms and Bullet's objects for them lie all over the heap: those a few
  // places on are fetched while this one is worked out, so that a crowd of moving bodies does not
  // wait on memory one after another.
  const std::vector<Rigidbody*>& bodies = impl_->bodies;
  const size_t count = bodies.size();
  constexpr size_t kFar = 12;
  constexpr size_t kMid = 8;
  constexpr size_t kNear = 4;
  for (size_t i = 0; i < count; ++i) {
    if (i + kFar < count) __builtin_prefetch(bodies[i + kFar]);
    if (i + kMid < count) {
      const Rigidbody* ahead = bodies[i + kMid];
      const char* placement = reinterpret_cast<const char*>(&ahead->transform());
      __builtin_prefetch(placement);
      __builtin_prefetch(placement + 64);
      __builtin_prefetch(ahead->body_.get());
    }
    if (i + kNear < count) {
      if (const Transform* parent = bodies[i + kNear]->transform().Parent()) {
        const char* placement = reinterpret_cast<const char*>(parent);
        __builtin_prefetch(placement);
        __builtin_prefetch(placement + 64);
      }
    }
    Rigidbody* b = bodies[i];
    if (!b->inWorld_) continue;
    if (!b->transform().ChangedSince(b->syncedAt_)) continue;
    b->syncedAt_ = now;
    const Vector3 position = b->transform().Position();
    const Quaternion rotation = b->transform().Rotation();
    if (b->IsKinematic) {
      const btTransform t = b->BodyFrame(position, rotation);
      // Standing still, Bullet's own pass over every object refreshes its box as before.
      if (t == b->body_->getWorldTransform()) continue;
      impl_->NoteMoved(*b->body_);
      b->motion_->setWorldTransform(t);
      b->body_->setWorldTransform(t);
      impl_->world.updateSingleAabb(b->body_.get());
    } else if (!(position == b->writtenPosition_) || !(rotation == b->writtenRotation_)) {
      // Moved by the game since the last step: a teleport.
      const btTransform t = b->BodyFrame(position, rotation);
      b->body_->setWorldTransform(t);
      b->body_->setInterpolationWorldTransform(t);
      b->motion_->setWorldTransform(t);
      b->body_->activate(true);
      impl_->NoteMoved(*b->body_);
      impl_->world.updateSingleAabb(b->body_.get());
      b->writtenPosition_ = position;
      b->writtenRotation_ = rotation;
    }
  }
}

void PhysicsWorld::WriteBackAfterStep() {
  for (Rigidbody* b : impl_->bodies) {
    if (!b->inWorld_ || b->IsKinematic || !b->body_->isActive()) continue;
    Vector3 position;
    Quaternion rotation;
    b->ObjectPlacement(b->body_->getWorldTransform(), position, rotation);
    b->transform().SetPositionAndRotation(position, rotation);
    b->writtenPosition_ = b->transform().Position();
    b->writtenRotation_ = b->transform().Rotation();
  }
  impl_->syncedChangeCount = Transform::ChangeCount();
}

void PhysicsWorld::ConnectJoints() {
  for (Joint* j : impl_->joints) {
    if (!j->constraint_) j->TryConnect(impl_->world);
  }
}

// A dynamic body awake before or after the step moves in it, after the step's narrow phase: the
// next step is the first to see where it went.
void PhysicsWorld::NoteAwakeBodiesMove() {
  for (Rigidbody* b : impl_->bodies) {
    if (b->inWorld_ && !b->IsKinematic && b->body_->isActive()) b->body_->setUserIndex3(impl_->step + 1);
  }
}

void PhysicsWorld::Simulate(float fixedDeltaTime) {
  impl_->syncedChangeCount = ~0ull;  // kinematic bodies follow their transforms every step
  SyncBeforeStep();
  ConnectJoints();
  impl_->RefreshHearing();
  for (Rigidbody* b : impl_->bodies) b->velocityBeforeStep_ = b->Velocity();
  NoteAwakeBodiesMove();
  impl_->dispatcher.tested = 0;
  impl_->world.stepSimulation(fixedDeltaTime, 0);
  NoteAwakeBodiesMove();
  ++impl_->step;
  WriteBackAfterStep();
  CollectPairs();
}

namespace {

// The first point of a manifold that touches, or -1 when none does.
int FirstTouching(const btPersistentManifold& manifold) {
  for (int p = 0; p < manifold.getNumContacts(); ++p) {
    if (manifold.getContactPoint(p).getDistance() <= kTouching) return p;
  }
  return -1;
}

}  // namespace

// The speed a collider's body came in at: a kinematic body's own, a dynamic body's before the
// step; a standing collider's none.
Vector3 PhysicsWorld::Impl::ImpactVelocity(const Rigidbody* r) {
  if (!r) return Vector3::Zero();
  return r->IsKinematic ? r->Velocity() : r->velocityBeforeStep_;
}

// A manifold's touching points as the pair's contact for its first collider, normals turned to
// point at that collider. Bullet's normal points from body 1 towards body 0.
void PhysicsWorld::Impl::GatherPoints(const btPersistentManifold& manifold, bool swap, Contact& c) {
  for (int p = 0; p < manifold.getNumContacts() && c.pointCount < Contact::kMaxPoints; ++p) {
    const btManifoldPoint& mp = manifold.getContactPoint(p);
    if (mp.getDistance() > kTouching) continue;
    Vector3 normal = FromBt(mp.m_normalWorldOnB);
    if (swap) normal = -normal;
    c.points[c.pointCount++] = {FromBt((mp.getPositionWorldOnA() + mp.getPositionWorldOnB()) * 0.5f), normal,
                                mp.getDistance()};
  }
}

// The pair a manifold holds, its colliders in the order they are told in, or false when it says
// nothing: not worth testing any more (its last points are stale), no point touching, or no two
// colliders behind it.
bool PhysicsWorld::Impl::ReadPair(const btPersistentManifold& manifold, Pair& pair) {
  if (!Worthwhile(manifold.getBody0(), manifold.getBody1())) return false;
  const int first = FirstTouching(manifold);
  if (first < 0) return false;
  const btManifoldPoint& lead = manifold.getContactPoint(first);
  Collider* a = ColliderOf(manifold.getBody0(), lead.m_index0);
  Collider* b = ColliderOf(manifold.getBody1(), lead.m_index1);
  if (!a || !b || a == b) return false;
  const bool swap = OrderOf(*b) < OrderOf(*a);
  pair = Pair{};
  pair.a = swap ? b : a;
  pair.b = swap ? a : b;
  pair.orderA = OrderOf(*pair.a);
  pair.orderB = OrderOf(*pair.b);
  pair.keyA = KeyOf(*pair.a);
  pair.keyB = KeyOf(*pair.b);
  pair.trigger = pair.a->IsTrigger || pair.b->IsTrigger;
  Contact& c = pair.contactForA;
  c.thisCollider = pair.a;
  c.collider = pair.b;
  c.rigidbody = pair.b->AttachedRigidbody();
  GatherPoints(manifold, swap, c);
  c.relativeVelocity = ImpactVelocity(pair.a->AttachedRigidbody()) - ImpactVelocity(c.rigidbody);
  return true;
}

// The current pairs in telling order, each pair once.
void PhysicsWorld::Impl::SortPairs() {
  std::sort(current.begin(), current.end());
  current.erase(std::unique(current.begin(), current.end(),
                            [](const Pair& x, const Pair& y) { return x.orderA == y.orderA && x.orderB == y.orderB; }),
                current.end());
}

// Walks the sorted pairs of this step and the one before side by side: new pairs begin; vanished
// trigger pairs leave.
void PhysicsWorld::Impl::QueueChanges() {
  events.clear();
  size_t i = 0, j = 0;
  while (i < current.size() || j < previous.size()) {
    if (j == previous.size() || (i < current.size() && current[i] < previous[j])) {
      QueueBegin(current[i++]);
    } else if (i == current.size() || previous[j] < current[i]) {
      QueueExit(previous[j++]);
    } else {
      ++i;
      ++j;
    }
  }
}

void PhysicsWorld::Impl::QueueBegin(const Pair& p) {
  events.push_back({p.trigger ? EventKind::TriggerEnter : EventKind::ContactBegin, Ref<Collider>(p.a),
                    Ref<Collider>(p.b), p.contactForA});
}

// A pair from the step before may name a collider freed since (a bullet gone at its first
// contact): look both up by id, never through the old pointers. A contact that ends says nothing.
void PhysicsWorld::Impl::QueueExit(const Pair& p) {
  if (!p.trigger) return;
  Collider* a = LiveCollider(p.keyA);
  Collider* b = LiveCollider(p.keyB);
  if (a && b) events.push_back({EventKind::TriggerExit, Ref<Collider>(a), Ref<Collider>(b), {}});
}

void PhysicsWorld::CollectPairs() {
  Impl& m = *impl_;
  m.current.clear();
  const int manifolds = m.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    Impl::Pair pair;
    if (m.ReadPair(*m.dispatcher.getManifoldByIndexInternal(i), pair)) m.current.push_back(pair);
  }
  m.SortPairs();
  m.QueueChanges();
  std::swap(m.current, m.previous);
}

void PhysicsWorld::DispatchContacts() {
  Impl& m = *impl_;
  for (size_t e = 0; e < m.events.size(); ++e) {
    const Impl::Event& event = m.events[e];
    Collider* a = event.a.Get();
    Collider* b = event.b.Get();
    // A collider switched off or destroyed since the step says nothing more.
    if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
    switch (event.kind) {
      case Impl::EventKind::ContactBegin: {
        Contact forA = event.contactForA;
        Contact forB = forA;
        forB.thisCollider = b;
        forB.collider = a;
        forB.rigidbody = a->AttachedRigidbody();
        forB.relativeVelocity = -forA.relativeVelocity;
        for (size_t p = 0; p < forB.pointCount; ++p) forB.points[p].normal = -forB.points[p].normal;
        Deliver(*a, [&](Component& c) { c.OnContactBegin(forA); });
        if (b->IsAlive()) Deliver(*b, [&](Component& c) { c.OnContactBegin(forB); });
        break;
      }
      case Impl::EventKind::TriggerEnter:
        Deliver(*a, [&](Component& c) { c.OnTriggerEnter(*b); });
        if (b->IsAlive() && a->IsAlive()) Deliver(*b, [&](Component& c) { c.OnTriggerEnter(*a); });
        break;
      case Impl::EventKind::TriggerExit:
        Deliver(*a, [&](Component& c) { c.OnTriggerExit(*b); });
        if (b->IsAlive() && a->IsAlive()) Deliver(*b, [&](Component& c) { c.OnTriggerExit(*a); });
        break;
    }
  }
  m.events.clear();
}

namespace {

bool IsTriggerObject(const btCollisionObject* o) {
  return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, uint32_t mask, bool hitTriggers)
      : ClosestRayResultCallback(from, to), layerMask(mask), triggers(hitTriggers) {
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = static_cast<int>(mask);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask) == 0) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return triggers || !IsTriggerObject(object);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = ColliderOf(r.m_collisionObject, child);
    if (!c || (Layers::Bit(c->LayerOf()) & layerMask) == 0) return m_closestHitFraction;
    collider = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  uint32_t layerMask;
  bool triggers;
  Collider* collider = nullptr;
};

// Records whether a narrow-phase test found the two shapes touching.
struct TouchResult : btManifoldResult {
  TouchResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) : btManifoldResult(a, b) {}
  void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
    if (depth <= kTouching) touching = true;
  }
  bool touching = false;
};

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           bool hitTriggers) const {
  const_cast<PhysicsWorld*>(this)->SyncBeforeStep();
  const Vector3 dir = direction.Normalized();
  if (dir == Vector3::Zero() || !(maxDistance > 0.0f)) return false;
  const float reach = std::min(maxDistance, 1e6f);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * reach);
  RayCallback callback(from, to, layerMask, hitTriggers);
  impl_->world.rayTest(from, to, callback);
  if (!callback.hasHit() || !callback.collider) return false;
  hit.collider = callback.collider;
  hit.rigidbody = callback.collider->AttachedRigidbody();
  hit.point = FromBt(callback.m_hitPointWorld);
  hit.normal = FromBt(callback.m_hitNormalWorld).Normalized();
  hit.distance = callback.m_closestHitFraction * reach;
  return true;
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::span<Collider*> results, uint32_t layerMask,
                                bool hitTriggers) const {
  if (results.empty() || !(radius >= 0.0f)) return 0;
  const_cast<PhysicsWorld*>(this)->SyncBeforeStep();
  Impl& m = *impl_;
  m.querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
  const btTransform sphereAt(btQuaternion::getIdentity(), ToBt(center));
  m.queryObject.setWorldTransform(sphereAt);
  btCollisionObjectWrapper sphere(nullptr, &m.querySphere, &m.queryObject, sphereAt, -1, -1);

  int count = 0;
  auto offer = [&](Collider* c, const btCollisionShape* shape, const btCollisionObject* owner, const btTransform& at,
                   int index) {
    if (count >= static_cast<int>(results.size())) return;
    if (!c || (Layers::Bit(c->LayerOf()) & layerMask) == 0) return;
    if (!hitTriggers && c->IsTrigger) return;
    for (int k = 0; k < count; ++k) {
      if (results[static_cast<size_t>(k)] == c) return;
    }
    btCollisionObjectWrapper target(nullptr, shape, owner, at, -1, index);
    btCollisionAlgorithm* algorithm =
        m.dispatcher.findAlgorithm(&sphere, &target, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) return;
    TouchResult touch(&sphere, &target);
    algorithm->processCollision(&sphere, &target, m.world.getDispatchInfo(), &touch);
    algorithm->~btCollisionAlgorithm();
    m.dispatcher.freeCollisionAlgorithm(algorithm);
    if (touch.touching) results[static_cast<size_t>(count++)] = c;
  };

  struct Visit : btDbvt::ICollide {
    const decltype(offer)* fn;
    uint32_t mask;
    void Process(const btDbvtNode* leaf) override {
      const auto* proxy = static_cast<const btDbvtProxy*>(leaf->data);
      if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return;
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (object->getUserIndex() == bullet::kStandalone) {
        (*fn)(static_cast<Collider*>(object->getUserPointer()), object->getCollisionShape(), object,
              object->getWorldTransform(), -1);
      } else if (object->getUserIndex() == bullet::kBody) {
        const auto* body = static_cast<Rigidbody*>(object->getUserPointer());
        body->ForEachChild([&](Collider* c, const btCollisionShape* shape, const btTransform& at, int index) {
          (*fn)(c, shape, object, at, index);
        });
      }
    }
  } visit;
  visit.fn = &offer;
  visit.mask = layerMask;
  btVector3 aabbMin, aabbMax;
  m.querySphere.getAabb(sphereAt, aabbMin, aabbMax);
  const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (auto& set : m.broadphase.m_sets) {
    if (set.m_root) set.collideTVNoStackAlloc(set.m_root, volume, m.stack, visit);
  }
  return count;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  World* world = World::TryCurrent();
  if (!world) return false;
  return PhysicsWorld::Of(world->ActiveScene())
      .Raycast(origin, direction, hit, maxDistance, layerMask, QueriesHitTriggers);
}

int Physics::OverlapSphere(Vector3 center, float radius, std::span<Collider*> results, uint32_t layerMask) {
  World* world = World::TryCurrent();
  if (!world) return 0;
  return PhysicsWorld::Of(world->ActiveScene()).OverlapSphere(center, radius, results, layerMask, QueriesHitTriggers);
}

SceneObject& Contact::sceneObject() const { return collider->sceneObject(); }

}  // namespace engine
