#pragma once
// The class-wide death broadcast of enemy bikers killed by fire; each handler gets the enemy.
#include "platform/runtime/HandlerList.h"

namespace game {

class Enemy;
using EnemyDeathEvent = engine::HandlerList<Enemy*>;

}  // namespace game
