#pragma once
// The stage's three locations, each a themed variant of the one road: its own car model, enemy
// bikers, road surface, scenery and ground, and a cycle of three looks (fog, sky and road).
#include "platform/path/RoadMeshBuilder.h"
#include "platform/path/RoadPath.h"
#include "platform/runtime/Scene.h"

namespace game {
class Car;
class EnemiesController;
class Location;
}  // namespace game

namespace content {

// Builds the locations and the switcher that applies them; call inside the scene's builder,
// after the road, the car and the enemy pool. The scenery replaces MakeScenery's.
game::Location& MakeLocations(engine::Scene& scene, engine::RoadPath& road, engine::RoadMeshBuilder& roadBuilder,
                              game::Car& car, game::EnemiesController& enemies);

}  // namespace content
