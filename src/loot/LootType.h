#pragma once
// What a loot object is. Every loot pays coins; the kind is carried for the scene data.
#include <cstdint>

namespace game {

enum class LootType : int32_t { Money = 0, Health = 1, Ammo = 2, Experience = 3 };

}  // namespace game
