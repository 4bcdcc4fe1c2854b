#pragma once
// How one stage marker of the stage progress panel is drawn.
#include <cstdint>

namespace game {

enum class StageState : int32_t {
  Current = 0,
  Complete = 1,
  Next = 2,
};

}  // namespace game
