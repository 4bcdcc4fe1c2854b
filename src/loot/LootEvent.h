#pragma once
// The class-wide broadcast of a loot object collected; each handler gets the loot.
#include "platform/runtime/HandlerList.h"

namespace game {

class LootObject;
using LootEvent = engine::HandlerList<LootObject*>;

}  // namespace game
