#pragma once
// One Bullet world per scene, stepped at the fixed 0.02 s in the frame's physics slot. After each
// step the pairs whose contact manifolds hold touching points are diffed against the previous
// step: new pairs give contact begins (or trigger enters), vanished trigger pairs give trigger
// leaves. Calls go to the components of each collider's object, and also to its body's object
// when that is another one.
//
// Which pairs are tested: those whose layers have not been kept apart (IgnoreLayerCollision), and
// of those, every pair with a dynamic body in it, but a pair of static and kinematic colliders only
// while a component on either side hears contacts or triggers (overrides one of their calls);
// such a pair moves nothing, so testing it unheard would change nothing. The road's triangle mesh
// meets only bodies and the colliders riding on them, never another collider without a body (a
// trigger zone or a crusher standing on the road): nobody plays on those, and mesh tests are the
// costly ones. A pair that starts being heard while its colliders already touch reports its
// contact begin (or trigger enter) then. A pair of static, kinematic and sleeping colliders is
// tested again only once either has moved: standing still, the two touch as they did (a turret's
// zone over a pickup, or a ragdoll asleep on the road, would otherwise be tested every step).
// Bullet's own memory comes from BulletMemoryPool, so pairs coming and going allocate nothing.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Layers.h"
#include "platform/runtime/Scene.h"

class btCollisionObject;

namespace engine {

class Collider;
class Rigidbody;
class Joint;

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
};

class PhysicsWorld : public PhysicsSimulation {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  // The scene's physics world, made on first use.
  static PhysicsWorld& Of(Scene& scene);

  // Colliders on these two layers never meet: no contacts, no triggers, no response. Queries
  // still see both. Layers outside 0..31 are ignored.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);

  Vector3 Gravity() const;
  void SetGravity(Vector3 gravity);

  void Simulate(float fixedDeltaTime) override;
  void DispatchContacts() override;

  // Closest hit along the ray within maxDistance, on layers in the mask. Triggers count when
  // hitTriggers is set. A ray that starts inside a shape does not report it.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
               bool hitTriggers) const;
  // Colliders on layers in the mask that touch or lie within the sphere, written into `results`
  // (never more than its size, each collider once); returns the count. Allocates nothing.
  int OverlapSphere(Vector3 center, float radius, std::span<Collider*> results, uint32_t layerMask,
                    bool hitTriggers) const;

  size_t CollisionObjectCount() const;
  // Pairs whose bounding boxes overlap (Bullet's pair cache), and how many of them went through
  // the narrow phase in the last step: a benchmark's view of what a step costs.
  struct PairCounts {
    size_t overlapping = 0;
    size_t tested = 0;
  };
  PairCounts CountPairs() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class Joint;

  struct Impl;

  void AddStandalone(Collider& collider);
  void RemoveStandalone(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);
  void SyncBeforeStep();
  void WriteBackAfterStep();
  void CollectPairs();
  void ConnectJoints();
  void NoteAwakeBodiesMove();

  std::unique_ptr<Impl> impl_;
};

// The active scene's physics, the way game code asks for it.
class Physics {
 public:
  // Whether queries hit triggers unless told otherwise; on by default.
  static inline bool QueriesHitTriggers = true;

  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = 1e5f,
                      uint32_t layerMask = Layers::DefaultRaycastLayers);
  static int OverlapSphere(Vector3 center, float radius, std::span<Collider*> results,
                           uint32_t layerMask = Layers::Everything);
};

}  // namespace engine
