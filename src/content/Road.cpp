#include "content/Road.h"

#include <cmath>
#include <memory>

#include "content/Assets.h"
#include "content/ModelParts.h"
#include "platform/math/Mathf.h"
#include "platform/path/RoadMeshBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/render/MeshRenderer.h"

namespace content {

using engine::Vector3;

std::vector<Vector3> RoadControlPoints() {
  std::vector<Vector3> points;
  const int count = 64;
  for (int i = 0; i < count; ++i) {
    const float a = 2.0f * engine::Mathf::Pi * static_cast<float>(i) / count;
    const float wobble = 1.0f + 0.06f * std::sin(3.0f * a) + 0.03f * std::sin(7.0f * a);
    points.push_back({620.0f * wobble * std::sin(a), 0.0f, 420.0f * wobble * std::cos(a)});
  }
  return points;
}

engine::Mesh BuildRoadMesh(const engine::SplinePath& path, float step) {
  return engine::RoadMeshBuilder::BuildMesh(path, kRoadHalfWidth, step, 16.0f);
}

engine::RoadPath& MakeRoad(engine::Scene& scene) {
  const Assets& assets = Assets::Get();
  engine::SceneObject& road = scene.CreateObject("Road");
  road.Tag = "Path";
  road.Layer = kGroundLayer;
  auto& path = road.AddComponent<engine::RoadPath>();
  const auto points = RoadControlPoints();
  path.SetControlPoints(points, 1.0f);
  auto& builder = road.AddComponent<engine::RoadMeshBuilder>([&](engine::RoadMeshBuilder& b) {
    b.RoadMaterial = assets.Asphalt;
    b.HalfWidth = kRoadHalfWidth;
  });
  // Built now rather than when created: the collider takes the same triangles.
  builder.Rebuild();
  const std::shared_ptr<const engine::Mesh>& surface = builder.Surface();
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
    b.Center = {0, -0.05f, 0};
  });
  return path;
}

}  // namespace content
