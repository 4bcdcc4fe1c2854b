/*
 * Lays pairs of vertices across the spline at even distances, joins them into a strip and hands
 * the mesh to the object's renderer. It reads the spline itself, not the path component's
 * world-space queries, so vertices stay in local space.
 */
#include "platform/path/RoadMeshBuilder.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Log.h"

namespace engine {

void RoadMeshBuilder::OnCreate() {
  if (!surface_) Rebuild();
}

void RoadMeshBuilder::Rebuild() {
  const RoadPath* path = GetComponent<RoadPath>();
  if (!path || path->IsEmpty()) {
    // Logged once per component: even a later successful build does not clear the flag.
    if (!reportedNoPath_) {
      reportedNoPath_ = true;
      Log::Error("RoadMeshBuilder on '" + sceneObject().Name + "' has no road path to build along");
    }
    return;
  }
  surface_ = std::make_shared<const Mesh>(BuildMesh(path->Spline(), HalfWidth, Step, UvLength));
  MeshRenderer* renderer = GetComponent<MeshRenderer>();
  if (!renderer) renderer = &sceneObject().AddComponent<MeshRenderer>();
  renderer->Mesh = surface_;
  renderer->Material = RoadMaterial;
  ++rebuilds_;
}

Mesh RoadMeshBuilder::BuildMesh(const SplinePath& path, float halfWidth, float step, float uvLength) {
  Mesh mesh;
  mesh.Name = "Road";
  const float length = path.Length();
  // Rounding down stretches the segments to fill the length: 101 at step 2 gives 50 of 2.02. The
  // floor on step prevents a division by zero.
  const int samples = std::max(3, static_cast<int>(length / std::max(step, 0.01f)));
  const float vScale = uvLength > 0.0f ? 1.0f / uvLength : 0.0f;
  // The closing row lies on the first but keeps its own v, so the texture does not run back to 0
  // across the last segment.
  for (int i = 0; i <= samples; ++i) {
    const float d = length * static_cast<float>(i) / static_cast<float>(samples);
    const Vector3 centre = path.PointAtDistance(d, EndOfPath::Stop);
    const Vector3 right = path.NormalAtDistance(d, EndOfPath::Stop);
    const float v = d * vScale;
    mesh.Positions.push_back(centre - right * halfWidth);
    mesh.Positions.push_back(centre + right * halfWidth);
    mesh.Normals.push_back(Vector3::Up());
    mesh.Normals.push_back(Vector3::Up());
    mesh.Uvs.push_back({0.0f, v});
    mesh.Uvs.push_back({1.0f, v});
  }
  for (int i = 0; i < samples; ++i) {
    // Segment 0 gives triangles 0, 2, 1 and 1, 2, 3.
    const auto l0 = static_cast<uint32_t>(2 * i);
    const uint32_t r0 = l0 + 1;
    const uint32_t l1 = l0 + 2;
    const uint32_t r1 = l0 + 3;
    // Clockwise seen from above.
    mesh.Indices.insert(mesh.Indices.end(), {l0, l1, r0, r0, l1, r1});
  }
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace engine
