// The wallet: the stored total, never negative, announced on every write.
#include "core/Wallet.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/services/StoredSettings.h"
#include "support/TestWorld.h"

namespace {

using game::Wallet;

// Checks the coin total through its stored value and its announcements. SetUp subscribes a
// listener that collects the totals, each test then writes through the wallet or directly to the
// settings, and TearDown clears the static event because the listener points at this fixture.
class WalletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Wallet::OnCoinsCountChanged.Add([this](int32_t total) { heard.push_back(total); });
  }
  void TearDown() override { Wallet::OnCoinsCountChanged.Clear(); }

  testing_support::TestWorld world;
  std::vector<int32_t> heard;
};

TEST_F(WalletTest, AddsToTheStoredTotalAndAnnouncesEveryWrite) {
  EXPECT_EQ(Wallet::GetValue(), 0);
  Wallet::AddCoins(5);
  Wallet::AddCoins(0);  // rewrites the same total and still announces it
  Wallet::AddCoins(7);
  EXPECT_EQ(Wallet::GetValue(), 12);
  // The default of -1 makes a missing key fail here.
  EXPECT_EQ(engine::StoredSettings::GetInt("Coins", -1), 12);
  EXPECT_EQ(heard, (std::vector<int32_t>{5, 5, 12}));
}

TEST_F(WalletTest, RemovingMoreThanTheTotalStoresZero) {
  Wallet::AddCoins(3);
  Wallet::RemoveCoins(10);
  EXPECT_EQ(Wallet::GetValue(), 0);
  // Listeners hear the clamped 0, not 3 - 10 = -7.
  EXPECT_EQ(heard, (std::vector<int32_t>{3, 0}));
}

TEST_F(WalletTest, ADamagedNegativeStoredTotalIsRepairedByTheNextWrite) {
  engine::StoredSettings::SetInt("Coins", -40);
  Wallet::AddCoins(2);
  // The clamp follows the addition: -40 + 2 is -38, which becomes 0, not 2.
  EXPECT_EQ(Wallet::GetValue(), 0);
}

TEST_F(WalletTest, ATotalNearTheLimitSaturatesInsteadOfWrapping) {
  engine::StoredSettings::SetInt("Coins", std::numeric_limits<int32_t>::max() - 1);
  Wallet::AddCoins(50);
  EXPECT_EQ(Wallet::GetValue(), std::numeric_limits<int32_t>::max());
}

}  // namespace
