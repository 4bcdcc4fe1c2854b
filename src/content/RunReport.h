#pragma once
// What the end and win panels say about the run just played: its kills, the coins it earned and
// the car's health left, each beside the best kept in stored settings ("BestKills",
// "BestCoinsEarned", "BestCarHealth"), with "NEW BEST" where the run beat it. A loss that may
// still be continued shows the figures so far and keeps no best; the car's health counts only in
// a won run.
#include <cstdint>

#include "core/GameStateAction.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"
#include "platform/ui/TextLabel.h"

namespace game {
class Enemy;
}

namespace content {

class RunReport : public engine::Behaviour {
 public:
  static constexpr const char* kBestKillsKey = "BestKills";
  static constexpr const char* kBestCoinsKey = "BestCoinsEarned";
  static constexpr const char* kBestHealthKey = "BestCarHealth";

  // One panel's lines: each figure and, beside it, its best or the new-best mark.
  struct Lines {
    engine::Ref<engine::TextLabel> Kills, KillsBest;
    engine::Ref<engine::TextLabel> Coins, CoinsBest;
    engine::Ref<engine::TextLabel> Health, HealthBest;
  };
  Lines Lost;
  Lines Won;
  engine::Color BestColor = engine::Color::White;
  engine::Color NewBestColor{1.0f, 0.84f, 0.2f, 1.0f};

  void OnCreate() override;

  void OnGameStateChange(game::GameStateAction state);
  void OnKill(game::Enemy*);

  int Kills() const { return _kills; }
  int32_t CoinsEarned() const;
  int32_t HealthLeft() const;  // the car's, in percent of its full health

 private:
  // Fills `lines`; with `keep`, beaten bests are stored first.
  void Report(const Lines& lines, bool won, bool keep);
  void Line(const engine::Ref<engine::TextLabel>& value, const engine::Ref<engine::TextLabel>& best, const char* key,
            int32_t figure, const char* unit, bool counts, bool keep);

  bool _running = false;
  int _kills = 0;
  int32_t _coinsAtStart = 0;
  engine::Subscription _onGameStateChangeSubscription;
  engine::Subscription _onKillSubscription;
};

}  // namespace content
