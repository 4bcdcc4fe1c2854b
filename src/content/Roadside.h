#pragma once
// What stands by the road: turrets that shoot the bikers in reach, crushers that fell the ones
// that run into them, and arches that collapse when shot.
#include "content/Difficulty.h"
#include "platform/path/RoadPath.h"
#include "platform/runtime/Scene.h"

namespace content {

// As many turrets and crushers on the loop as the difficulty gives, under the object returned.
engine::SceneObject& MakeRoadside(engine::Scene& scene, const engine::RoadPath& road,
                                  const Difficulty& difficulty = {});

}  // namespace content
