#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Log.h"
#include "platform/base/Threads.h"

namespace engine {

Collider::Collider() = default;
Collider::~Collider() = default;

int Collider::LayerOf() const { return sceneObject().Layer; }

Rigidbody* Collider::OwnerBody() const {
  // Bodies note a change of version as they come and go, and so does any move to a new parent.
  // One destroyed this frame is skipped at once, as the search skips it, before it is gone.
  if (ownerVersion_ != Component::HearingVersion() || (owner_ && !owner_->IsAlive())) {
    owner_ = sceneObject().GetComponentInParent<Rigidbody>();
    ownerVersion_ = Component::HearingVersion();
  }
  return owner_;
}

void Collider::OnEnable() {
  world_ = &PhysicsWorld::Of(scene());
  // One brought back as new (Scene::Revive) takes its place in the order contacts are told in
  // afresh, as a new one does at its first touch; one switched on again keeps its place.
  if (!HasStarted()) pairOrder_ = 0;
  if (!shape_) shape_ = MakeShape();
  if (!shape_) {
    Log::Error("Collider on \"" + sceneObject().Name + "\" has no usable shape; it takes no part in physics");
    world_ = nullptr;
    return;
  }
  Rigidbody* body = (IsTrigger || IsMesh()) ? nullptr : OwnerBody();
  if (body && body->IsInWorld()) {
    body->Attach(*this);
  } else {
    world_->AddStandalone(*this);
  }
}

void Collider::OnDisable() {
  if (!world_) return;
  if (body_) {
    body_->Detach(*this);
  } else {
    world_->RemoveStandalone(*this);
  }
}

void Collider::SetTrigger(bool trigger) {
  if (IsTrigger == trigger) return;
  const bool registered = world_ && IsActiveAndEnabled();
  if (registered) OnDisable();
  IsTrigger = trigger;
  if (registered) OnEnable();
}

void Collider::Rebuild() {
  const bool registered = world_ && IsActiveAndEnabled();
  if (registered) OnDisable();
  shape_.reset();
  if (registered) OnEnable();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape() const {
  if (!(Size.x > 0.0f && Size.y > 0.0f && Size.z > 0.0f)) return nullptr;
  auto shape = std::make_unique<btBoxShape>(btVector3(Size.x, Size.y, Size.z) * 0.5f);
  shape->setMargin(std::min(0.04f, 0.25f * std::min({Size.x, Size.y, Size.z})));
  return shape;
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape() const {
  if (!(Radius > 0.0f)) return nullptr;
  return std::make_unique<btSphereShape>(Radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape() const {
  if (!(Radius > 0.0f)) return nullptr;
  const float middle = std::max(0.0f, Height - 2.0f * Radius);
  switch (Direction) {
    case 0: return std::make_unique<btCapsuleShapeX>(Radius, middle);
    case 2: return std::make_unique<btCapsuleShapeZ>(Radius, middle);
    default: return std::make_unique<btCapsuleShape>(Radius, middle);
  }
}

struct MeshCollider::MeshData {
  btTriangleIndexVertexArray triangles;
  std::future<void> tree;  // the shape's search tree, being built
};

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
  FinishShape();  // a tree still being built reads the triangles
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  Rebuild();
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape() const {
  const size_t triangleCount = indices_.size() / 3;
  if (triangleCount == 0 || indices_.size() % 3 != 0) return nullptr;
  for (uint32_t i : indices_) {
    if (i >= vertices_.size()) return nullptr;
  }
  data_ = std::make_unique<MeshData>();
  btIndexedMesh mesh;
  mesh.m_numTriangles = static_cast<int>(triangleCount);
  mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
  mesh.m_triangleIndexStride = 3 * sizeof(uint32_t);
  mesh.m_numVertices = static_cast<int>(vertices_.size());
  mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices_.data());
  mesh.m_vertexStride = sizeof(Vector3);
  mesh.m_indexType = PHY_INTEGER;
  mesh.m_vertexType = PHY_FLOAT;
  data_->triangles.addIndexedMesh(mesh, PHY_INTEGER);
  // Its bounds from the vertices (one that no triangle uses only widens them a little), which
  // Bullet would otherwise find in six passes over every triangle.
  btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
  for (const Vector3& v : vertices_) {
    low.setMin(bullet::ToBt(v));
    high.setMax(bullet::ToBt(v));
  }
  data_->triangles.setPremadeAabb(low, high);
  auto shape = std::make_unique<btBvhTriangleMeshShape>(&data_->triangles, true, false);
  // The tree is only read by steps and queries; until then the world needs the bounds alone.
  // Without threads it is built when first needed.
  btBvhTriangleMeshShape* building = shape.get();
  data_->tree = std::async(engine::kThreadsAvailable ? std::launch::async : std::launch::deferred,
                           [building] { building->buildOptimizedBvh(); });
  return shape;
}

void MeshCollider::FinishShape() const {
  if (data_ && data_->tree.valid()) data_->tree.get();
}

}  // namespace engine
