#include "core/Wallet.h"

#include <algorithm>
#include <limits>

#include "platform/services/StoredSettings.h"

namespace game {
namespace {
constexpr const char* kCoinsKey = "Coins";
}

void Wallet::AddCoins(int32_t addValue) { SetCoins(static_cast<int64_t>(GetCoins()) + addValue); }

void Wallet::RemoveCoins(int32_t removeValue) { SetCoins(static_cast<int64_t>(GetCoins()) - removeValue); }

int32_t Wallet::GetValue() { return GetCoins(); }

int32_t Wallet::GetCoins() { return engine::StoredSettings::GetInt(kCoinsKey, 0); }

void Wallet::SetCoins(int64_t value) {
  // Sums are taken in 64 bits so a huge payout saturates instead of wrapping to a negative total.
  const int64_t clamped = std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max());
  const auto stored = static_cast<int32_t>(clamped);
  engine::StoredSettings::SetInt(kCoinsKey, stored);
  OnCoinsCountChanged.Raise(stored);
}

}  // namespace game
