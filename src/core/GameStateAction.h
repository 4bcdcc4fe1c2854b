#pragma once
// The phases of a run, as raised through the game-state hub.
#include <cstdint>

namespace game {

enum class GameStateAction : int32_t {
  GamePreStart = 0,
  GameStart = 1,
  FirstGameOver = 2,
  GameOver = 3,
  Continue = 4,
  WinConditionReached = 5,
  Win = 6,
};

const char* ToString(GameStateAction state);

}  // namespace game
