/*
 * Locks data folders in a temp folder and checks the state each lock reports: owned, held by
 * another, or unavailable with a problem text. A lock lasts as long as its object, so scopes and
 * an optional decide when it is let go. The last test turns to the folder's write check, which
 * must likewise leave a link already in place unfollowed.
 */
#include "platform/services/DataFolderLock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "TempFolder.h"
#include "platform/services/WritableFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// lstat reads the entry itself, so a link would show its own mode and not its target's. The mask
// drops the file type bits, leaving permissions that compare directly with 0600.
mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(DataFolderLockTest, OneOwnerAtATimeAndTheNextMayTakeItOver) {
  convoy_test::TempFolder folder;
  const auto dir = folder.Path() / "new" / "data";
  std::optional<DataFolderLock> first(dir);
  EXPECT_EQ(first->GetState(), DataFolderLock::State::Owned) << first->Problem();
  DataFolderLock second(dir);
  EXPECT_EQ(second.GetState(), DataFolderLock::State::HeldByAnother);
  // Ends the first owner while the refused second object is still alive, so a failed try must hold
  // nothing that keeps the third out.
  first.reset();
  DataFolderLock third(dir);
  EXPECT_EQ(third.GetState(), DataFolderLock::State::Owned);
}

TEST(DataFolderLockTest, TheLockFileIsPrivateToItsOwner) {
  // Anyone who can open the lock can hold it, and so stop this player's game saving.
  convoy_test::TempFolder folder;
  const auto fresh = folder.Path() / "fresh";
  {
    DataFolderLock lock(fresh);
    ASSERT_EQ(lock.GetState(), DataFolderLock::State::Owned) << lock.Problem();
    EXPECT_EQ(ModeOf(fresh / "convoy.lock"), 0600u);
  }
  // One an older copy left readable to all is tightened.
  const auto old = folder.Path() / "old";
  convoy_test::WriteBytes(old / "convoy.lock", "");
  ASSERT_EQ(::chmod((old / "convoy.lock").c_str(), 0644), 0);
  DataFolderLock lock(old);
  EXPECT_EQ(lock.GetState(), DataFolderLock::State::Owned) << lock.Problem();
  EXPECT_EQ(ModeOf(old / "convoy.lock"), 0600u);
}

TEST(DataFolderLockTest, WhatCannotBeLockedIsUnavailableAndNoLinkIsFollowed) {
  convoy_test::TempFolder folder;
  const fs::path base = folder.Path();
  convoy_test::WriteBytes(base / "blocker", "a file where the folder should be");

  fs::create_directories(base / "dir-lock" / "convoy.lock");
  fs::create_directories(base / "link-lock");
  // The link dangles on purpose: an open that followed it while creating would make target.lock,
  // which the last check looks for.
  fs::create_symlink(base / "target.lock", base / "link-lock" / "convoy.lock");
  fs::create_directories(base / "fifo-lock");
  // Opening one end of a FIFO can block until the other end is opened, so this case also needs the
  // lock's open to come back.
  ASSERT_EQ(::mkfifo((base / "fifo-lock" / "convoy.lock").c_str(), 0600), 0);

  for (const fs::path& dir : {base / "blocker" / "data", base / "dir-lock", base / "link-lock", base / "fifo-lock"}) {
    SCOPED_TRACE(dir.filename().string());
    DataFolderLock lock(dir);
    EXPECT_EQ(lock.GetState(), DataFolderLock::State::Unavailable);
    EXPECT_FALSE(lock.Problem().empty());
  }
  EXPECT_FALSE(fs::exists(base / "target.lock")) << "the link's target was made";
}

TEST(WritableFolderTest, TheWriteCheckOpensNothingAlreadyThere) {
  convoy_test::TempFolder folder;
  const fs::path dir = folder.Path() / "data";
  fs::create_directories(dir);
  // What an old write check's name would have opened and truncated through a link.
  convoy_test::WriteBytes(folder.Path() / "precious", "keep me\n");
  fs::create_symlink(folder.Path() / "precious", dir / (".write-check-" + std::to_string(::getpid())));
  const FolderCheck check = CheckWritableFolder(dir);
  EXPECT_TRUE(check.writable) << check.problem;
  EXPECT_EQ(convoy_test::ReadBytes(folder.Path() / "precious"), "keep me\n");
  size_t left = 0;
  // The link is the one entry expected: 0 would mean the check removed it, 2 that the check's own
  // file stayed.
  for (const auto& entry : fs::directory_iterator(dir)) left += entry.path().filename() != "precious";
  EXPECT_EQ(left, 1u) << "the check removed its own file and left the link alone";

  convoy_test::WriteBytes(folder.Path() / "blocker", "x");
  EXPECT_FALSE(CheckWritableFolder(folder.Path() / "blocker" / "data").writable);
}

}  // namespace
}  // namespace engine
