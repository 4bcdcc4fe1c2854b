#include "content/Road.h"

#include <cmath>
#include <memory>

#include "content/Assets.h"
#include "content/Parts.h"
#include "platform/math/Mathf.h"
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
  engine::Mesh mesh;
  mesh.Name = "Road";
  const float length = path.Length();
  const int samples = std::max(3, static_cast<int>(length / step));
  for (int i = 0; i <= samples; ++i) {
    const float d = length * static_cast<float>(i) / static_cast<float>(samples);
    const Vector3 centre = path.PointAtDistance(d, engine::EndOfPath::Stop);
    const Vector3 right = path.NormalAtDistance(d, engine::EndOfPath::Stop);
    const float v = d / 16.0f;
    mesh.Positions.push_back(centre - right * kRoadHalfWidth);
    mesh.Positions.push_back(centre + right * kRoadHalfWidth);
    mesh.Normals.push_back(Vector3::Up());
    mesh.Normals.push_back(Vector3::Up());
    mesh.Uvs.push_back({0.0f, v});
    mesh.Uvs.push_back({1.0f, v});
  }
  for (int i = 0; i < samples; ++i) {
    const uint32_t l0 = static_cast<uint32_t>(2 * i);
    const uint32_t r0 = l0 + 1;
    const uint32_t l1 = l0 + 2;
    const uint32_t r1 = l0 + 3;
    // Clockwise seen from above.
    mesh.Indices.insert(mesh.Indices.end(), {l0, l1, r0, r0, l1, r1});
  }
  mesh.RecalculateBounds();
  return mesh;
}

engine::RoadPath& MakeRoad(engine::Scene& scene) {
  const Assets& assets = Assets::Get();
  engine::SceneObject& road = scene.CreateObject("Road");
  road.Tag = "Path";
  road.Layer = kGroundLayer;
  auto& path = road.AddComponent<engine::RoadPath>();
  const auto points = RoadControlPoints();
  path.SetControlPoints(points, 1.0f);
  auto surface = std::make_shared<const engine::Mesh>(BuildRoadMesh(path.Spline()));
  road.AddComponent<engine::MeshRenderer>([&](engine::MeshRenderer& r) {
    r.Mesh = surface;
    r.Material = assets.Asphalt;
  });
  road.AddComponent<engine::MeshCollider>([&](engine::MeshCollider& c) { c.SetTriangles(surface->Positions, surface->Indices); });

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
