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

struct RowKind;

// An obstacle row of data/rows.json: its boxes across the road, drawn in its look, leaving gaps
// at its lanes (one lane marker each). It bursts at the first hit and takes the bikers near it
// along. The built-in rows are a concrete barrier with two gaps, a line of crates with three and
// a line of cones with two off-centre.
engine::Template RowTemplate(const RowKind& row);
// One template a row kind of the data in use, in the file's order.
std::vector<engine::Template> RowTemplates();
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
