/*
 * Tallies a run from game events and writes its figures to the lost or won panel. GameStart opens
 * the run, kills add up while it is open, and GameOver or Win closes it before reporting. Report
 * hands each figure to Line, which compares it with the stored best, saves it if allowed and sets
 * the labels.
 */
#include "content/RunReport.h"

#include <algorithm>
#include <string>

#include "core/GameEvents.h"
#include "core/Wallet.h"
#include "enemies/Enemy.h"
#include "movement/Car.h"
#include "platform/services/StoredSettings.h"

namespace content {

void RunReport::OnCreate() {
  _onGameStateChangeSubscription =
      game::GameEvents::Instance().OnGameStateChange.Listen(engine::Handler::Of<&RunReport::OnGameStateChange>(this));
  _onKillSubscription = game::Enemy::OnDie.Listen(engine::Handler::Of<&RunReport::OnKill>(this));
}

// Measured against the wallet at GameStart: 200 then, 260 now gives 60, and a wallet below its
// start gives 0.
int32_t RunReport::CoinsEarned() const { return std::max(0, game::Wallet::GetValue() - _coinsAtStart); }

int32_t RunReport::HealthLeft() const {
  const game::Car* car = game::Car::Instance();
  // Multiplied before the integer division, so 45 of 60 gives 75 rather than 0.
  return car ? std::max(0, car->CurHp()) * 100 / std::max(1, car->MaxHp) : 0;
}

void RunReport::OnKill(game::Enemy*) {
  if (_running) ++_kills;
}

void RunReport::OnGameStateChange(game::GameStateAction state) {
  switch (state) {
    case game::GameStateAction::GameStart:
      _running = true;
      _kills = 0;
      _coinsAtStart = game::Wallet::GetValue();
      break;
    // The run stays open here, so if it is continued, kills add to the same tally.
    case game::GameStateAction::FirstGameOver: Report(Lost, false, false); break;
    case game::GameStateAction::GameOver:
      if (!_running) break;
      _running = false;
      Report(Lost, false, true);
      break;
    case game::GameStateAction::Win:
      if (!_running) break;
      _running = false;
      Report(Won, true, true);
      break;
    default: break;
  }
}

void RunReport::Report(const Lines& lines, bool won, bool keep) {
  Line(lines.Kills, lines.KillsBest, kBestKillsKey, _kills, "", true, keep);
  Line(lines.Coins, lines.CoinsBest, kBestCoinsKey, CoinsEarned(), "", true, keep);
  // A lost car has no health to speak of: only a win can set that best.
  Line(lines.Health, lines.HealthBest, kBestHealthKey, won ? HealthLeft() : 0, "%", won, keep);
}

void RunReport::Line(const engine::Ref<engine::TextLabel>& value, const engine::Ref<engine::TextLabel>& best,
                     const char* key, int32_t figure, const char* unit, bool counts, bool keep) {
  const int32_t stored = engine::StoredSettings::GetInt(key, 0);
  // A missing best reads as 0 and a tie does not beat it, so a figure of 0 is never a new best.
  const bool beaten = counts && figure > stored;
  if (beaten && keep) engine::StoredSettings::SetInt(key, figure);
  if (engine::TextLabel* v = value.Get()) v->Text = std::to_string(figure) + unit;
  if (engine::TextLabel* b = best.Get()) {
    b->Text = beaten ? "NEW BEST" : "BEST " + std::to_string(stored) + unit;
    b->Color = beaten ? NewBestColor : BestColor;
  }
}

}  // namespace content
