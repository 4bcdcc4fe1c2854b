// Fault injection: a process writing settings is killed at random moments, over and over; the
// file must always hold the keys of one whole write. Written at once, that is the last finished
// write or the one in flight; written in the background, one no older than the last second's.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <ostream>
#include <memory>
#include <thread>
#include <vector>
#include <random>
#include <cstdlib>
#include <string>

#include "TempFolder.h"
#include "platform/services/FileSettingsStore.h"
#include "platform/base/LogCapture.h"

namespace engine {
namespace {

constexpr int kKeys = 5;

std::string KeyOf(int64_t write) { return "Key" + std::to_string(write % kKeys); }

// The settings after writes 1..n: write i stores i under KeyOf(i).
std::map<std::string, int32_t, std::less<>> StateAfter(int64_t n) {
  std::map<std::string, int32_t, std::less<>> state;
  for (int64_t i = std::max<int64_t>(1, n - kKeys + 1); i <= n; ++i) state[KeyOf(i)] = static_cast<int32_t>(i);
  return state;
}

// The settings the file holds are those after some whole number of writes: that number, or -1
// when they are not.
int64_t WritesHeld(const std::map<std::string, int32_t, std::less<>>& values) {
  int64_t last = 0;
  for (const auto& [key, value] : values) last = std::max<int64_t>(last, value);
  return values == StateAfter(last) ? last : -1;
}

std::string Held(const std::map<std::string, int32_t, std::less<>>& values) {
  std::string held;
  for (const auto& [key, value] : values) held += " " + key + "=" + std::to_string(value);
  return held;
}

// Shared with the writers through memory that survives their kill.
template <class T>
T* Shared(size_t count = 1) {
  void* memory = ::mmap(nullptr, sizeof(T) * count, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  T* items = static_cast<T*>(memory);
  for (size_t i = 0; i < count; ++i) new (items + i) T{};
  return items;
}

// On a memory file system where there is one: a kill that lands in fsync on a disk waits for
// the disk, and what is tested here is the order of write and rename, not the disk.
std::filesystem::path MemoryFolder(convoy_test::TempFolder*& folder) {
  const char* memory = "/dev/shm";
  const bool onMemory = ::access(memory, W_OK) == 0;
  if (onMemory) ::setenv("TMPDIR", memory, 1);
  folder = new convoy_test::TempFolder;
  if (onMemory) ::unsetenv("TMPDIR");
  return folder->Path() / "data";
}

int64_t Now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

// Writes on from the last write the file holds, telling the parent through shared memory which
// write finished last (and, when given, when each was made), until it is killed.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& dir, FileSettingsStore::Saving saving,
                                   std::atomic<int64_t>* finished, std::atomic<int64_t>* madeAt = nullptr,
                                   size_t stamps = 0) {
  FileSettingsStore store(dir, FileSettingsStore::Mode::ReadWrite, std::move(saving));
  int64_t last = 0;
  for (const auto& [key, value] : store.Values()) last = std::max<int64_t>(last, value);
  finished->store(last, std::memory_order_release);  // a write the last writer did not live to report
  for (int64_t i = last + 1;; ++i) {
    if (madeAt) {
      if (static_cast<size_t>(i) >= stamps) ::pause();  // out of room: the kill comes while it waits
      madeAt[i].store(Now(), std::memory_order_release);
      ::usleep(1000);  // a game's pace rather than a loop's: a few hundred changes a second
    }
    store.SetInt(KeyOf(i), static_cast<int32_t>(i));
    finished->store(i, std::memory_order_release);
  }
}

struct Writing {
  const char* name;
  bool inBackground;
};

void PrintTo(const Writing& writing, std::ostream* os) { *os << writing.name; }

class SettingsKillTest : public testing::TestWithParam<Writing> {};

// A fixed number of kills, however long they take on a busy machine: each kill is checked, and
// the count is what makes the run thorough.
TEST_P(SettingsKillTest, AWriterKilledAtRandomMomentsNeverLeavesADamagedFile) {
  constexpr int kKills = 300;
  convoy_test::TempFolder* folder = nullptr;
  const auto dir = MemoryFolder(folder);
  std::unique_ptr<convoy_test::TempFolder> owned(folder);
  auto* finished = Shared<std::atomic<int64_t>>();
  ASSERT_NE(finished, nullptr);
  FileSettingsStore::Saving saving;
  saving.inBackground = GetParam().inBackground;
  saving.gather = std::chrono::milliseconds(0);  // write after write, so kills land in every step of one

  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> delayMicroseconds(0, 800);
  int inFlightSeen = 0;
  int64_t held = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) WriteUntilKilled(dir, saving, finished);
    ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself after kill " << kill;

    const int64_t done = finished->load(std::memory_order_acquire);
    LogCapture capture;
    FileSettingsStore reread(dir, FileSettingsStore::Mode::ReadOnly);
    ASSERT_TRUE(capture.Entries().empty()) << "kill " << kill << ": " << capture.Entries()[0].message;
    const int64_t writes = WritesHeld(reread.Values());
    ASSERT_GE(writes, 0) << "kill " << kill << ": the file holds no whole write:" << Held(reread.Values());
    ASSERT_GE(writes, held) << "kill " << kill << ": the file went back to an older write";
    if (GetParam().inBackground) {
      // Behind the writes made, or the one being made, but never ahead of them.
      ASSERT_LE(writes, done + 1) << "kill " << kill << " after write " << done;
    } else {
      ASSERT_TRUE(writes == done || writes == done + 1)
          << "kill " << kill << " after write " << done << ": the file holds neither write:" << Held(reread.Values());
    }
    inFlightSeen += writes == done + 1;
    held = writes;
  }
  EXPECT_GT(held, 0) << "no write ever reached the file: the kills all came too early";
  RecordProperty("writes", std::to_string(held));
  RecordProperty("killedBetweenRenameAndReport", inFlightSeen);
  ::munmap(finished, sizeof(std::atomic<int64_t>));
}

INSTANTIATE_TEST_SUITE_P(Writing, SettingsKillTest,
                         testing::Values(Writing{"AtOnce", false}, Writing{"InBackground", true}),
                         [](const testing::TestParamInfo<Writing>& caseInfo) {
                           return std::string(caseInfo.param.name);
                         });

// What a kill -9 of the game can lose: the changes of the last second at most. Writers saving as
// the game does are killed a second and more into their changes; every change made more than a
// second before its kill must be on disk.
TEST(SettingsKillWindowTest, AKillLosesAtMostTheLastSecondOfChanges) {
  constexpr auto kWindow = std::chrono::seconds(1);
  constexpr int kWriters = 3;
  constexpr size_t kStamps = 1 << 14;
  struct Writer {
    std::unique_ptr<convoy_test::TempFolder> folder;
    std::filesystem::path dir;
    std::atomic<int64_t>* finished = nullptr;
    std::atomic<int64_t>* madeAt = nullptr;
    pid_t pid = -1;
  };
  std::vector<Writer> writers(kWriters);
  FileSettingsStore::Saving saving;
  saving.inBackground = true;  // and the game's gather
  for (Writer& w : writers) {
    convoy_test::TempFolder* folder = nullptr;
    w.dir = MemoryFolder(folder);
    w.folder.reset(folder);
    w.finished = Shared<std::atomic<int64_t>>();
    w.madeAt = Shared<std::atomic<int64_t>>(kStamps);
    ASSERT_TRUE(w.finished && w.madeAt);
    w.pid = ::fork();
    ASSERT_GE(w.pid, 0);
    if (w.pid == 0) WriteUntilKilled(w.dir, saving, w.finished, w.madeAt, kStamps);
  }
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kWriters; ++i) {
    Writer& w = writers[static_cast<size_t>(i)];
    // 1.2, 1.5 and 1.8 s in: past the window, and at different points of the writes' rhythm.
    std::this_thread::sleep_until(start + std::chrono::milliseconds(1200 + 300 * i));
    const int64_t killedAt = Now();
    ::kill(w.pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(w.pid, &status, 0), w.pid);
    ASSERT_TRUE(WIFSIGNALED(status));

    const int64_t done = w.finished->load(std::memory_order_acquire);
    FileSettingsStore reread(w.dir, FileSettingsStore::Mode::ReadOnly);
    const int64_t writes = WritesHeld(reread.Values());
    ASSERT_GE(writes, 0) << "writer " << i << ": the file holds no whole write:" << Held(reread.Values());
    ASSERT_GT(done, 10) << "writer " << i << " made too few changes to tell";
    ASSERT_LE(writes, done + 1);
    if (writes >= done) continue;  // nothing lost at all
    const auto lost = std::chrono::nanoseconds(killedAt - w.madeAt[writes + 1].load(std::memory_order_acquire));
    EXPECT_LE(lost, kWindow) << "writer " << i << " lost the changes of the last "
                             << std::chrono::duration<double>(lost).count() << " s (" << done - writes << " changes)";
    RecordProperty("lostMilliseconds" + std::to_string(i),
                   std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(lost).count()));
  }
  for (Writer& w : writers) {
    ::munmap(w.finished, sizeof(std::atomic<int64_t>));
    ::munmap(w.madeAt, sizeof(std::atomic<int64_t>) * kStamps);
  }
}

}  // namespace
}  // namespace engine
