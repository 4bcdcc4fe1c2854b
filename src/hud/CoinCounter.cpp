#include "hud/CoinCounter.h"

#include <string>

#include "core/Wallet.h"

namespace game {

void CoinCounter::OnCreate() {
  Wallet::OnCoinsCountChanged.Add(engine::Handler::Of<&CoinCounter::OnCoinsCountChanged>(this));
  OnCoinsCountChanged(Wallet::GetValue());
}

void CoinCounter::OnDestroy() {
  Wallet::OnCoinsCountChanged.Remove(engine::Handler::Of<&CoinCounter::OnCoinsCountChanged>(this));
}

void CoinCounter::OnCoinsCountChanged(int32_t total) {
  if (engine::TextLabel* label = CountLabel.Get()) label->Text = std::to_string(total);
}

}  // namespace game
