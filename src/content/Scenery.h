#pragma once
// The roadside trees (or cacti) and rocks of a location: thousands of copies drawn by instanced
// spawners in the segments ahead of the player, instead of scene objects. The spawners sit under
// `parent`, so they draw only while the location's scenery is shown.
#include "movement/PathFollower.h"
#include "platform/math/Color.h"
#include "platform/path/RoadPath.h"
#include "platform/runtime/SceneObject.h"

namespace content {

struct SceneryLook {
  engine::Color trunk;
  engine::Color crown;
  engine::Color rock;
  bool cacti = false;  // tall single-stem plants instead of trees
};

void MakeScenery(engine::SceneObject& parent, game::PathFollower& player, const SceneryLook& look);

// What a location's ground shows between the trees: grass tufts and field strips, sand ripples
// and dunes, or snow drifts and tracks.
enum class GroundPattern { Fields, Sand, Snow };

// The ground plane under `parent` in `colour`, tiled with the pattern's texture, and the pattern's
// low relief along `road` (tufts, dunes or drifts and tracks) in a few merged meshes, one per stretch
// of road, so only the stretches in view draw. Placed by a fixed hash: the game's dice never move.
void MakeGround(engine::SceneObject& parent, const engine::RoadPath* road, GroundPattern pattern, engine::Color colour);

}  // namespace content
