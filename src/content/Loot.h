#pragma once
// The shootable coins on the road and the counter labels that acknowledge rewards on screen.
#include "platform/path/RoadPath.h"
#include "platform/runtime/Scene.h"

namespace content {

// The layer of loot colliders: the gun's ray hits them, the car's ram queries do not.
constexpr int kLootLayer = 10;

// Coin holders along the whole loop, hovering over the lanes.
void MakeLoot(engine::Scene& scene, const engine::RoadPath& road);
// The pool of counter labels, under `canvas`.
void MakeCounterLabels(engine::Scene& scene, engine::SceneObject& canvas);

}  // namespace content
