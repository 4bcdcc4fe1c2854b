// What every settings store must do, run against both the in-memory and the file-backed store.
#include "platform/services/SettingsStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "TempFolder.h"
#include "platform/services/FileSettingsStore.h"
#include "platform/services/Log.h"
#include "platform/services/MemorySettingsStore.h"

namespace engine {
namespace {

struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<SettingsStore>(const std::filesystem::path&)> make;
};

void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

class SettingsStoreTest : public testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override { store_ = GetParam().make(folder_.Path()); }

  convoy_test::TempFolder folder_;
  std::unique_ptr<SettingsStore> store_;
};

TEST_P(SettingsStoreTest, SetGetHasAndOverwrite) {
  SettingsStore& s = *store_;
  EXPECT_FALSE(s.HasKey("Coins"));
  EXPECT_EQ(s.GetInt("Coins", 42), 42);

  s.SetInt("Coins", 250);
  s.SetInt("Level", 0);
  EXPECT_TRUE(s.HasKey("Coins"));
  EXPECT_EQ(s.GetInt("Coins", 42), 250);
  EXPECT_TRUE(s.HasKey("Level"));
  EXPECT_EQ(s.GetInt("Level", 9), 0);

  s.SetInt("Coins", -3);
  EXPECT_EQ(s.GetInt("Coins", 42), -3);
  s.SetInt("Max", INT32_MAX);
  s.SetInt("Min", INT32_MIN);
  EXPECT_EQ(s.GetInt("Max", 0), INT32_MAX);
  EXPECT_EQ(s.GetInt("Min", 0), INT32_MIN);
}

TEST_P(SettingsStoreTest, DeleteKeyRemovesOnlyThatKeyAndDeleteAllClears) {
  SettingsStore& s = *store_;
  s.SetInt("Audio", 1);
  s.SetInt("Coins", 250);
  s.DeleteKey("Audio");
  EXPECT_FALSE(s.HasKey("Audio"));
  EXPECT_EQ(s.GetInt("Audio", 7), 7);
  EXPECT_EQ(s.GetInt("Coins", 0), 250);

  LogCapture capture;
  s.DeleteKey("NeverSet");  // not an error
  EXPECT_TRUE(capture.Entries().empty());

  s.SetInt("Level", 3);
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("Coins"));
  EXPECT_FALSE(s.HasKey("Level"));
}

TEST_P(SettingsStoreTest, KeysThatWouldBreakTheFileAreRefusedWithAnError) {
  SettingsStore& s = *store_;
  s.SetInt("Coins", 5);
  for (std::string key : {"", "Co=ins", "Co\nins", "Co\rins", "#Coins", " Coins", "Coins ", "\tCoins"}) {
    SCOPED_TRACE(testing::Message() << "key \"" << key << "\"");
    EXPECT_FALSE(SettingsStore::IsValidKey(key));
    LogCapture capture;
    s.SetInt(key, 1);
    s.DeleteKey(key);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    EXPECT_FALSE(s.HasKey(key));
    EXPECT_EQ(s.GetInt(key, -1), -1);
  }
  EXPECT_EQ(s.GetInt("Coins", 0), 5);
}

TEST_P(SettingsStoreTest, UnusualButSafeKeysAreAccepted) {
  SettingsStore& s = *store_;
  LogCapture capture;
  for (std::string key : {"Best Time", "a#b", "x", "\xC3\x9Cnlock"}) {
    EXPECT_TRUE(SettingsStore::IsValidKey(key)) << key;
    s.SetInt(key, 11);
    EXPECT_EQ(s.GetInt(key, 0), 11) << key;
  }
  EXPECT_TRUE(capture.Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, SettingsStoreTest,
    testing::Values(StoreKind{"Memory", [](const std::filesystem::path&) -> std::unique_ptr<SettingsStore> {
                                return std::make_unique<MemorySettingsStore>();
                              }},
                    StoreKind{"File", [](const std::filesystem::path& dir) -> std::unique_ptr<SettingsStore> {
                                return std::make_unique<FileSettingsStore>(dir);
                              }}),
    [](const testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
