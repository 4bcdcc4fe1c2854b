#include "platform/services/DataFolderLock.h"

#include <gtest/gtest.h>

#include <optional>

#include "TempFolder.h"

namespace engine {
namespace {

TEST(DataFolderLockTest, OneOwnerAtATimeAndTheNextMayTakeItOver) {
  convoy_test::TempFolder folder;
  const auto dir = folder.Path() / "new" / "data";
  std::optional<DataFolderLock> first(dir);
  EXPECT_EQ(first->GetState(), DataFolderLock::State::Owned) << first->Problem();
  DataFolderLock second(dir);
  EXPECT_EQ(second.GetState(), DataFolderLock::State::HeldByAnother);
  first.reset();
  DataFolderLock third(dir);
  EXPECT_EQ(third.GetState(), DataFolderLock::State::Owned);

  convoy_test::WriteBytes(folder.Path() / "blocker", "a file where the folder should be");
  DataFolderLock blocked(folder.Path() / "blocker" / "data");
  EXPECT_EQ(blocked.GetState(), DataFolderLock::State::Unavailable);
  EXPECT_FALSE(blocked.Problem().empty());
}

}  // namespace
}  // namespace engine
