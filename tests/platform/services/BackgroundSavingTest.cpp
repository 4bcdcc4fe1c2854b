// The game's settings store writes from a thread of its own: a change returns before any disk is
// touched, the changes of a moment share one write, and a flush or the end writes what is left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "TempFolder.h"
#include "platform/base/LogCapture.h"
#include "platform/services/FileSettingsStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using convoy_test::ReadBytes;
using convoy_test::TempFolder;

// A disk whose flush does not come back until the test lets it: whatever the writer is doing,
// the test knows where it is.
class HeldDisk {
 public:
  int Sync(int fd) {
    std::unique_lock lock(mutex_);
    ++entered_;
    changed_.notify_all();
    // Bounded, so a store that waited for its disk fails the test instead of hanging it.
    if (!changed_.wait_for(lock, std::chrono::seconds(20), [&] { return open_; })) timedOut_ = true;
    return ::fsync(fd);
  }
  void WaitUntilEntered(int times) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(20), [&] { return entered_ >= times; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  int Entered() {
    std::lock_guard lock(mutex_);
    return entered_;
  }
  bool TimedOut() {
    std::lock_guard lock(mutex_);
    return timedOut_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int entered_ = 0;
  bool open_ = false;
  bool timedOut_ = false;
};

FileSettingsStore::Saving InBackground(std::chrono::milliseconds gather, HeldDisk* disk = nullptr) {
  FileSettingsStore::Saving saving;
  saving.inBackground = true;
  saving.gather = gather;
  if (disk) saving.sync = [disk](int fd) { return disk->Sync(fd); };
  return saving;
}

TEST(BackgroundSavingTest, ChangesReturnWhileTheDiskIsStuckAndShareTheNextWrite) {
  TempFolder folder;
  const fs::path dir = folder.Path() / "data";
  HeldDisk disk;
  LogCapture capture;
  {
    FileSettingsStore store(dir, FileSettingsStore::Mode::ReadWrite, InBackground(std::chrono::milliseconds(0), &disk));
    store.SetInt("Coins", 1);
    disk.WaitUntilEntered(1);  // the first write is in its flush, and stays there
    for (int coins = 2; coins <= 300; ++coins) store.SetInt("Coins", coins);
    store.SetInt("Level", 4);
    EXPECT_EQ(store.GetInt("Coins", 0), 300);
    EXPECT_EQ(disk.Entered(), 1) << "nothing else reached the disk while it was stuck";
    EXPECT_FALSE(disk.TimedOut()) << "the changes waited for the disk";
    disk.Open();
    store.FlushAndWait();
    EXPECT_EQ(ReadBytes(dir / "settings.txt"), "Coins=300\nLevel=4\n");
    // The first write, then everything made while it was stuck in one more.
    EXPECT_EQ(store.Writes(), 2u);
  }
  EXPECT_TRUE(capture.Entries().empty());
}

TEST(BackgroundSavingTest, AFlushOrTheEndWritesAtOnceWhatTheGatherWouldHoldBack) {
  TempFolder folder;
  const fs::path dir = folder.Path() / "data";
  const fs::path file = dir / "settings.txt";
  // A gather far past the longest allowed is held to that.
  const auto saving = InBackground(std::chrono::hours(1));
  {
    FileSettingsStore store(dir, FileSettingsStore::Mode::ReadWrite, saving);
    store.FlushAndWait();  // nothing to write: comes straight back
    EXPECT_FALSE(fs::exists(file));
    store.SetInt("Coins", 40);
    store.SetInt("GameStage", 2);
    store.FlushAndWait();  // a clean exit, or a level's end that waits
    EXPECT_EQ(ReadBytes(file), "Coins=40\nGameStage=2\n");
    EXPECT_EQ(store.Writes(), 1u);
    store.SetInt("Coins", 41);
  }
  EXPECT_EQ(ReadBytes(file), "Coins=41\nGameStage=2\n") << "the store's end writes what was left";

  // A change waits no longer than the longest gather, a flush of it not at all: the file changes
  // long before an hour is up, whether or not the level's end asked for it.
  for (const bool flush : {false, true}) {
    FileSettingsStore store(dir, FileSettingsStore::Mode::ReadWrite, saving);
    const int32_t coins = flush ? 43 : 42;
    store.SetInt("Coins", coins);
    if (flush) store.Flush();
    const std::string expected = "Coins=" + std::to_string(coins) + "\nGameStage=2\n";
    for (int i = 0; i < 2000 && ReadBytes(file) != expected; ++i) ::usleep(10'000);
    EXPECT_EQ(ReadBytes(file), expected) << (flush ? "after a flush" : "after the gather");
  }
}

TEST(BackgroundSavingTest, AFailedWriteIsSaidOnceAndTheNextChangeWritesEverything) {
  TempFolder folder;
  const fs::path dir = folder.Path() / "data";
  convoy_test::WriteBytes(dir, "a file where the folder should be");
  LogCapture capture;
  FileSettingsStore store(dir, FileSettingsStore::Mode::ReadWrite, InBackground(std::chrono::milliseconds(0)));
  for (int coins = 1; coins <= 20; ++coins) {
    store.SetInt("Coins", coins);
    store.FlushAndWait();
  }
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << "one message for the run of failures";
  EXPECT_EQ(store.GetInt("Coins", 0), 20);

  // The disk is back: the same value set again is not a no-op, since the file never got it.
  fs::remove(dir);
  store.SetInt("Coins", 20);
  store.FlushAndWait();
  EXPECT_EQ(ReadBytes(dir / "settings.txt"), "Coins=20\n");
}

}  // namespace
}  // namespace engine
