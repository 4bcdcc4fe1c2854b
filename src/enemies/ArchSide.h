#pragma once
// The side an arch over the road falls to when shot.
#include <cstdint>

namespace game {

enum class ArchSide : int32_t { Left = 0, Right = 1 };

}  // namespace game
