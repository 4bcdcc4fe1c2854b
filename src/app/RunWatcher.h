#pragma once
// Follows one run through the game states, the way the runners report it: the stage, location
// and level it played (as stored when it started), whether it ended and how, its kills and the
// coins it earned. It listens while it lives; the hub and the kill event outlive the scenes.
#include <cstdint>

#include "core/GameStateAction.h"
#include "platform/runtime/HandlerList.h"

namespace game {
class Enemy;
}

namespace app {

class RunWatcher {
 public:
  RunWatcher();
  RunWatcher(const RunWatcher&) = delete;
  RunWatcher& operator=(const RunWatcher&) = delete;

  // Forgets the last run; the next GameStart begins a new one.
  void Reset();

  bool started = false;
  bool over = false;
  bool won = false;
  int kills = 0;
  int32_t stage = 0;
  int32_t location = 0;
  int32_t level = 0;
  int32_t coinsAtStart = 0;
  int32_t coinsEarned = 0;

  void OnGameStateChange(game::GameStateAction state);
  void OnKill(game::Enemy*);

 private:
  engine::Subscription _onGameStateChangeSubscription;
  engine::Subscription _onKillSubscription;
};

}  // namespace app
