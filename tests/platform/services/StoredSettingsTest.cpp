/*
 * Stores and reads values through the static StoredSettings calls and checks that they reach the
 * store last passed to Use. That store is shared by the whole process, so TearDown puts a new
 * memory store in its place after each test. This happens before the fixture's temp folder is
 * deleted.
 */
#include "platform/services/StoredSettings.h"

#include <gtest/gtest.h>

#include <memory>

#include "TempFolder.h"
#include "platform/services/FileSettingsStore.h"
#include "platform/services/MemorySettingsStore.h"

namespace engine {
namespace {

class StoredSettingsTest : public testing::Test {
 protected:
  void TearDown() override { StoredSettings::Use(std::make_shared<MemorySettingsStore>()); }
  convoy_test::TempFolder folder_;
};

TEST_F(StoredSettingsTest, ReadsAndWritesThroughTheStoreInUse) {
  auto file = std::make_shared<FileSettingsStore>(folder_.Path());
  StoredSettings::Use(file);
  EXPECT_EQ(&StoredSettings::Current(), file.get());

  StoredSettings::SetInt("Coins", 250);
  EXPECT_TRUE(StoredSettings::HasKey("Coins"));
  EXPECT_EQ(StoredSettings::GetInt("Coins", 0), 250);
  // No save call comes before this read, so SetInt alone must have put the line on disk.
  EXPECT_EQ(convoy_test::ReadBytes(file->FilePath()), "Coins=250\n");
}

TEST_F(StoredSettingsTest, NullStoreFallsBackToAFreshMemoryStore) {
  StoredSettings::SetInt("Coins", 250);
  StoredSettings::Use(nullptr);
  EXPECT_FALSE(StoredSettings::HasKey("Coins"));
  StoredSettings::SetInt("Level", 3);
  EXPECT_EQ(StoredSettings::GetInt("Level", 0), 3);
  EXPECT_NE(dynamic_cast<MemorySettingsStore*>(&StoredSettings::Current()), nullptr);
}

}  // namespace
}  // namespace engine
