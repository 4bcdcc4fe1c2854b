#pragma once
// The roadside trees and rocks: thousands of copies drawn by instanced spawners in the segments
// ahead of the player, instead of scene objects.
#include "movement/PathFollower.h"
#include "platform/runtime/Scene.h"

namespace content {

void MakeScenery(engine::Scene& scene, game::PathFollower& player);

}  // namespace content
