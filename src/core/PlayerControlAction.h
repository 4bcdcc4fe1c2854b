#pragma once
// The touch mover's control actions, as raised through the game-state hub.
#include <cstdint>

namespace game {

enum class PlayerControlAction : int32_t {
  StoppedMoving = 0,
  StartedMoving = 1,
};

}  // namespace game
