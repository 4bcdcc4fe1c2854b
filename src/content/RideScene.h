#pragma once
// The ride scene: the player rides a biker down the stage's road and drags sideways through the
// obstacle rows; every row hit costs health, the first loss offers the continue and the second
// ends the run. It shares the stage's road, rows, locations and panels; there is no convoy, no
// gunship and no bunker, so a ride goes on until it is lost, faster and with closer rows the
// further it goes (RideProgress).
#include "content/Panels.h"
#include "platform/runtime/Scene.h"

namespace game {
class Location;
class ObstacleSpawner;
class PathFollower;
class PlayerController;
class PlayerMovement;
}  // namespace game

namespace engine {
class Button;
class RoadPath;
}  // namespace engine

namespace content {

class RideProgress;

// The layer of the rider's hit box: it meets the rows, not the ground it rides on.
constexpr int kRiderLayer = 11;

struct Ride {
  engine::RoadPath* Road = nullptr;
  game::PlayerController* Rider = nullptr;
  game::PlayerMovement* Mover = nullptr;
  game::ObstacleSpawner* Obstacles = nullptr;
  game::Location* Location = nullptr;
  RideProgress* Progress = nullptr;  // the distance ridden, and what it does to the ride
  FlowPanels Flow;
  engine::Button* StartButton = nullptr;  // the start panel's
};

// Builds the ride into `scene` (as its builder) and returns what was made.
Ride BuildRide(engine::Scene& scene);
// The scene builder, for World::LoadScene.
void RideBuilder(engine::Scene& scene);

}  // namespace content
