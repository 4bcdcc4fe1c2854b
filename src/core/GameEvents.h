#pragma once
// The process-wide game-state hub. Phases change only through it: a component raises a state with
// one static call and every listener that added a handler reacts on its own, synchronously, in the
// order of subscription. It outlives every scene, so listeners remove their handlers when destroyed
// (or disabled, where they added them when enabled).
#include "core/GameStateAction.h"
#include "core/PlayerControlAction.h"
#include "platform/runtime/HandlerList.h"

namespace game {

class GameEvents {
 public:
  // The hub, created with both lists empty on first use and kept until the process ends.
  static GameEvents& Instance();

  engine::HandlerList<GameStateAction> OnGameStateChange;
  engine::HandlerList<PlayerControlAction> OnControlAction;

  static void GameStateChange(GameStateAction state);
  static void ControlAction(PlayerControlAction action);

 private:
  GameEvents() = default;
};

}  // namespace game
