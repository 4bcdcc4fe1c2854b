#pragma once
// The stage road: a location's closed loop of bends and straights, its surface mesh and its
// collider.
#include <vector>

#include "content/RoadShape.h"
#include "platform/path/RoadPath.h"
#include "platform/render/Mesh.h"
#include "platform/runtime/Scene.h"

namespace content {

constexpr float kRoadHalfWidth = 7.0f;
// The layer of the ground and road: hit by the gun's ray, not caught by rams (which look at
// "Default" for the car).
constexpr int kGroundLayer = 9;

// The road surface along `path`, in the path's local space: a strip 2 x kRoadHalfWidth wide.
engine::Mesh BuildRoadMesh(const engine::SplinePath& path, float step = 2.0f);
// Makes the "Road" object (tagged "Path") laid as `shape`, with its path, surface builder and
// collider, and the ground under it.
engine::RoadPath& MakeRoad(engine::Scene& scene, const std::vector<RoadPiece>& shape);

}  // namespace content
