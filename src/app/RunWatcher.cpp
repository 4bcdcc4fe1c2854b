/*
 * Turns game-state and kill events into the figures of one run. GameStart notes the stored
 * progress and the wallet's balance, kills count from then on, and the first GameOver or Win fixes
 * the result. Reset must come before another run is followed, because an end is taken only once.
 */
#include "app/RunWatcher.h"

#include "core/GameEvents.h"
#include "core/Wallet.h"
#include "enemies/Enemy.h"
#include "platform/services/StoredSettings.h"

namespace app {

RunWatcher::RunWatcher() {
  _onGameStateChangeSubscription =
      game::GameEvents::Instance().OnGameStateChange.Listen(engine::Handler::Of<&RunWatcher::OnGameStateChange>(this));
  _onKillSubscription = game::Enemy::OnDie.Listen(engine::Handler::Of<&RunWatcher::OnKill>(this));
}

void RunWatcher::Reset() {
  started = over = won = false;
  kills = 0;
  stage = location = level = 0;
  coinsAtStart = coinsEarned = 0;
}

void RunWatcher::OnGameStateChange(game::GameStateAction state) {
  using game::GameStateAction;
  switch (state) {
    case GameStateAction::GameStart:
      // After the start press made any due location switch: what this run plays.
      started = true;
      stage = engine::StoredSettings::GetInt("GameStage", 1);
      location = engine::StoredSettings::GetInt("LocationIndex", 0);
      level = engine::StoredSettings::GetInt("Level", 1);
      coinsAtStart = game::Wallet::GetValue();
      break;
    case GameStateAction::GameOver:
    case GameStateAction::Win:
      // An end with no start is ignored, and so is a second one: a Win after GameOver leaves the
      // run lost.
      if (!started || over) break;
      over = true;
      won = state == GameStateAction::Win;
      // The change in balance, so 120 at the start and 150 now give 30.
      coinsEarned = game::Wallet::GetValue() - coinsAtStart;
      break;
    default: break;
  }
}

void RunWatcher::OnKill(game::Enemy*) {
  if (started && !over) ++kills;
}

}  // namespace app
