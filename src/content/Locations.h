#pragma once
// The stage's three locations, each a themed variant of the one road: its own car model, enemy
// bikers, road surface, scenery and ground, and a cycle of three looks (fog, sky and road).
#include <cstddef>
#include <vector>

#include "content/RoadShape.h"
#include "platform/path/RoadMeshBuilder.h"
#include "platform/path/RoadPath.h"
#include "platform/runtime/Scene.h"

namespace game {
class Car;
class PathFollower;
class EnemiesController;
class Location;
}  // namespace game

namespace content {

// The location the scene's next run plays: the stored one, or the one after it when a won last
// stage has made the switch due. The road is built to its shape.
size_t LocationToPlay();
// The road of the `index`th location (wrapping round the list).
const std::vector<RoadPiece>& LocationRoad(size_t index);

// Builds the locations and the switcher that applies them; call inside the scene's builder,
// after the road, the gunship, the car and the enemy pool. Each location's roadside scenery is
// drawn by instanced spawners that follow `player`.
game::Location& MakeLocations(engine::Scene& scene, engine::RoadMeshBuilder& roadBuilder, game::PathFollower& player,
                              game::Car& car, game::EnemiesController& enemies);
// The same for a scene without the convoy (`car` and `enemies` null): the locations then bring
// no models of their own.
game::Location& MakeLocations(engine::Scene& scene, engine::RoadMeshBuilder& roadBuilder, game::PathFollower& player,
                              game::Car* car, game::EnemiesController* enemies);

}  // namespace content
