/*
 * Holds the single hub and the static shortcuts that raise its two lists. Raising runs the
 * listeners before the call returns, so code after a raise can count on their reactions being
 * done.
 */
#include "core/GameEvents.h"

namespace game {

GameEvents& GameEvents::Instance() {
  static GameEvents* hub = new GameEvents();  // never destroyed: it outlives every scene
  return *hub;
}

void GameEvents::GameStateChange(GameStateAction state) { Instance().OnGameStateChange.Raise(state); }

void GameEvents::ControlAction(PlayerControlAction action) { Instance().OnControlAction.Raise(action); }

const char* ToString(GameStateAction state) {
  switch (state) {
    case GameStateAction::GamePreStart: return "GamePreStart";
    case GameStateAction::GameStart: return "GameStart";
    case GameStateAction::FirstGameOver: return "FirstGameOver";
    case GameStateAction::GameOver: return "GameOver";
    case GameStateAction::Continue: return "Continue";
    case GameStateAction::WinConditionReached: return "WinConditionReached";
    case GameStateAction::Win: return "Win";
  }
  // Reached only by a number cast to the enum that matches no enumerator.
  return "Unknown";
}

}  // namespace game
