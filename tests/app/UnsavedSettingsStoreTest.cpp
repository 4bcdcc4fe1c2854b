// The settings of a session that cannot save: what the folder held is read, changes stay in memory.
#include "app/UnsavedSettingsStore.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/services/FileSettingsStore.h"
#include "platform/base/Log.h"
#include "platform/services/TempFolder.h"

namespace app {
namespace {

// Checks a store that lays in-memory changes over saved settings. A file store saves three keys
// and goes out of scope before the file's bytes are noted, then a second one on the same folder
// backs the store under test. After every change, deletion and a refused key, the bytes must still
// match.
TEST(UnsavedSettingsStoreTest, ReadsTheSavedProgressAndKeepsChangesInMemoryOnly) {
  convoy_test::TempFolder temp;
  {
    engine::FileSettingsStore file(temp.Path());
    file.SetInt("GameStage", 2);
    file.SetInt("Coins", 40);
    file.SetInt("Audio", 0);
  }
  const std::string before = convoy_test::ReadBytes(temp.Path() / "settings.txt");
  UnsavedSettingsStore store(std::make_shared<engine::FileSettingsStore>(temp.Path()));
  EXPECT_EQ(store.GetInt("GameStage", 1), 2);
  EXPECT_EQ(store.GetInt("Level", 1), 1);

  store.SetInt("GameStage", 3);
  // The deletion has to hide the saved 40, not uncover it, so the caller's default of 0 comes
  // back.
  store.DeleteKey("Coins");
  EXPECT_EQ(store.GetInt("GameStage", 1), 3);
  EXPECT_FALSE(store.HasKey("Coins"));
  EXPECT_EQ(store.GetInt("Coins", 0), 0);
  // What a recording made now would start from: the saved keys under the changes.
  using Values = std::map<std::string, int32_t, std::less<>>;
  EXPECT_EQ(store.AllValues(), (Values{{"Audio", 0}, {"GameStage", 3}}));
  store.SetInt("Coins", 5);
  EXPECT_EQ(store.GetInt("Coins", 0), 5);
  EXPECT_EQ(store.AllValues(), (Values{{"Audio", 0}, {"Coins", 5}, {"GameStage", 3}}));
  // GameStage then reads as the default 1, neither the saved 2 nor the changed 3.
  store.DeleteAll();
  EXPECT_TRUE(store.AllValues().empty());
  EXPECT_FALSE(store.HasKey("Audio"));
  EXPECT_EQ(store.GetInt("GameStage", 1), 1);

  // Capturing starts only here, so the single error counted belongs to the key containing '='.
  engine::LogCapture log;
  store.SetInt("bad=key", 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_EQ(convoy_test::ReadBytes(temp.Path() / "settings.txt"), before) << "nothing was written";
}

// A null base is allowed: lookups then find only what was set in this session.
TEST(UnsavedSettingsStoreTest, WithNothingSavedItIsAPlainMemoryStore) {
  UnsavedSettingsStore store(nullptr);
  EXPECT_FALSE(store.HasKey("Level"));
  store.SetInt("Level", 4);
  EXPECT_EQ(store.GetInt("Level", 1), 4);
}

}  // namespace
}  // namespace app
