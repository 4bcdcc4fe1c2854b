#pragma once
// The stage road: a long closed loop of gentle curves, its surface mesh and its collider.
#include <vector>

#include "platform/path/RoadPath.h"
#include "platform/render/Mesh.h"
#include "platform/runtime/Scene.h"

namespace content {

constexpr float kRoadHalfWidth = 7.0f;
// The layer of the ground and road: hit by the gun's ray, not caught by rams (which look at
// "Default" for the car).
constexpr int kGroundLayer = 9;

std::vector<engine::Vector3> RoadControlPoints();
// The road surface along `path`, in the path's local space: a strip 2 x kRoadHalfWidth wide.
engine::Mesh BuildRoadMesh(const engine::SplinePath& path, float step = 2.0f);
// Makes the "Road" object (tagged "Path") with its path, surface and collider.
engine::RoadPath& MakeRoad(engine::Scene& scene);

}  // namespace content
