#pragma once
// What stands by the road: turrets that shoot the bikers in reach, crushers that fell the ones
// that run into them, and arches that collapse when shot.
#include "platform/path/RoadPath.h"
#include "platform/runtime/Scene.h"

namespace content {

void MakeRoadside(engine::Scene& scene, const engine::RoadPath& road);

}  // namespace content
