#pragma once
// The player's coin total, kept in stored settings under "Coins" so that it survives restarts.
// Every member is static: anything adds coins or reads the total without a scene reference.
// Every write is announced on `OnCoinsCountChanged`, also when the total did not change.
#include <cstdint>

#include "platform/runtime/HandlerList.h"

namespace game {

class Wallet {
 public:
  // Process-wide, like the hub: listeners remove themselves when destroyed.
  static inline engine::HandlerList<int32_t> OnCoinsCountChanged;

  static void AddCoins(int32_t addValue);
  static void RemoveCoins(int32_t removeValue);
  // The stored total; 0 when nothing is stored.
  static int32_t GetValue();

 private:
  static int32_t GetCoins();
  // Stores the new total (never below 0) and announces it.
  static void SetCoins(int64_t value);
};

}  // namespace game
