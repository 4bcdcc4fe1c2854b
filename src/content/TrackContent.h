#pragma once
// The track's scene data: the obstacle rows with their lanes, the pickups on the road and the
// bunker at the end of the stage, with the spawners that lay them.
#include "content/Difficulty.h"
#include <vector>

#include "platform/path/RoadPath.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Template.h"

namespace game {
class Copter;
class EnemiesController;
class GunshipController;
class ObstacleSpawner;
class PathFollower;
class PickUpsSpawner;
class WinZone;
}  // namespace game

namespace content {

// Lateral positions of the gaps of each row kind, in the road's frame (also the lane markers).
std::vector<float> BarrierRowLanes();
std::vector<float> CrateRowLanes();
std::vector<float> ConeRowLanes();

// Obstacle rows: a concrete barrier with two gaps, a line of crates with three, a line of cones
// with two off-centre. Each bursts at the first hit and takes the bikers near it along.
engine::Template BarrierRowTemplate();
engine::Template CrateRowTemplate();
engine::Template ConeRowTemplate();
// Pickups: a stack of coins that pays when shot, and a chest that opens and pays more.
engine::Template CoinTemplate();
engine::Template ChestTemplate();

struct Track {
  game::ObstacleSpawner* Obstacles = nullptr;
  game::PickUpsSpawner* PickUps = nullptr;
  game::WinZone* Bunker = nullptr;
};

// The spawner of the three row kinds, laying rows ahead of `player`; `finish` (may be null) ends
// them with its entrances.
game::ObstacleSpawner& MakeObstacleSpawner(engine::Scene& scene, game::PathFollower& player, game::WinZone* finish);
// The bunker, the obstacle spawner and the pickup spawner, wired to the stage's movers.
// The rows' pace and kinds and the share of chests follow the difficulty.
Track MakeTrack(engine::Scene& scene, engine::RoadPath& road, game::PathFollower& player,
                game::EnemiesController& enemies, game::GunshipController& gun, game::Copter* copter,
                const Difficulty& difficulty = {});

}  // namespace content
