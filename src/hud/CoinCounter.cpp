/*
 * Mirrors the wallet's coin total into a text label through a subscription.
 */
#include "hud/CoinCounter.h"

#include <string>

#include "core/Wallet.h"

namespace game {

void CoinCounter::OnCreate() {
  _onCoinsCountChangedSubscription =
      Wallet::OnCoinsCountChanged.Listen(engine::Handler::Of<&CoinCounter::OnCoinsCountChanged>(this));
  // Draws the current total now, without waiting for the next change.
  OnCoinsCountChanged(Wallet::GetValue());
}

void CoinCounter::OnCoinsCountChanged(int32_t total) {
  if (engine::TextLabel* label = CountLabel.Get()) label->Text = std::to_string(total);
}

}  // namespace game
