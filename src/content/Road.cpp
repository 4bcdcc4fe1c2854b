/*
 * Turns a location's pieces into a road to drive on. RoadPoints gives the closed loop, the path
 * runs through it, the builder lays a strip along the path and the collider takes that strip, so
 * each step needs the one before it. A wide slab of ground lies just beneath.
 */
#include "content/Road.h"

#include <memory>

#include "content/Assets.h"
#include "content/ModelParts.h"
#include "platform/path/RoadMeshBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/render/MeshRenderer.h"

namespace content {

engine::Mesh BuildRoadMesh(const engine::SplinePath& path, float step) {
  return engine::RoadMeshBuilder::BuildMesh(path, kRoadHalfWidth, step, 16.0f);
}

engine::RoadPath& MakeRoad(engine::Scene& scene, const std::vector<RoadPiece>& shape) {
  const Assets& assets = Assets::Get();
  engine::SceneObject& road = scene.CreateObject("Road");
  road.Tag = "Path";
  road.Layer = kGroundLayer;
  auto& path = road.AddComponent<engine::RoadPath>();
  path.SetControlPoints(RoadPoints(shape), 1.0f);
  auto& builder = road.AddComponent<engine::RoadMeshBuilder>([&](engine::RoadMeshBuilder& b) {
    b.RoadMaterial = assets.Asphalt;
    b.HalfWidth = kRoadHalfWidth;
  });
  // Built now rather than when created: the collider takes the same triangles.
  builder.Rebuild();
  const std::shared_ptr<const engine::Mesh>& surface = builder.Surface();
  // Without a surface the road gets no collider of its own.
  if (surface) {
    road.AddComponent<engine::MeshCollider>(
        [&](engine::MeshCollider& c) { c.SetTriangles(surface->Positions, surface->Indices); });
  }

  engine::SceneObject& ground = scene.CreateObject("Ground");
  ground.Layer = kGroundLayer;
  ground.transform().SetPosition({0, -0.05f, 0});
  ground.transform().SetLocalScale({3000, 1, 3000});
  AddModel(ground, assets.Ground, assets.Grass);
  ground.AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
    b.Size = {1, 0.1f, 1};
    // The box's top is level with the object's origin (-0.05 + half of 0.1), so it lies 0.05 below
    // the path's flat y = 0.
    b.Center = {0, -0.05f, 0};
  });
  return path;
}

}  // namespace content
