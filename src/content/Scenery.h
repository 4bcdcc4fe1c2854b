#pragma once
// The roadside trees (or cacti) and rocks of a location: thousands of copies drawn by instanced
// spawners in the segments ahead of the player, instead of scene objects. The spawners sit under
// `parent`, so they draw only while the location's scenery is shown.
#include "movement/PathFollower.h"
#include "platform/math/Color.h"
#include "platform/runtime/SceneObject.h"

namespace content {

struct SceneryLook {
  engine::Color trunk;
  engine::Color crown;
  engine::Color rock;
  bool cacti = false;  // tall single-stem plants instead of trees
};

void MakeScenery(engine::SceneObject& parent, game::PathFollower& player, const SceneryLook& look);

}  // namespace content
