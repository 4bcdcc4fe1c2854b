#pragma once
// The class-wide event raised when an obstacle explodes: the obstacle, and the enemies it took
// (one entry per enemy collider caught, so an enemy may be listed twice; possibly none).
#include <vector>

#include "platform/runtime/HandlerList.h"

namespace game {

class Obstacle;
class Enemy;

using ObstacleEvent = engine::HandlerList<Obstacle*, const std::vector<Enemy*>&>;

}  // namespace game
