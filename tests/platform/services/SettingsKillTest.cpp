// Fault injection: a process writing settings is killed at random moments, over and over; the
// file must always hold every key of the last finished write or of the one in flight, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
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

// Writes on from the last write the file holds, telling the parent through shared memory which
// write finished last, until it is killed.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& dir, std::atomic<int64_t>* finished) {
  FileSettingsStore store(dir);
  int64_t last = 0;
  for (const auto& [key, value] : store.Values()) last = std::max<int64_t>(last, value);
  finished->store(last, std::memory_order_release);  // a write the last writer did not live to report
  for (int64_t i = last + 1;; ++i) {
    store.SetInt(KeyOf(i), static_cast<int32_t>(i));
    finished->store(i, std::memory_order_release);
  }
}

TEST(SettingsKillTest, AWriterKilledAtRandomMomentsNeverLeavesADamagedFile) {
  constexpr int kKills = 1000;
  // The kills stop early past this budget (a slow or busy machine, the sanitizers); a run cut that
  // short must still have killed a good many writers.
  constexpr auto kBudget = std::chrono::seconds(5);
  constexpr int kFewestKills = 100;
  // On a memory file system where there is one: a kill that lands in fsync on a disk waits for
  // the disk, and what is tested here is the order of write and rename, not the disk.
  const char* memory = "/dev/shm";
  const bool onMemory = ::access(memory, W_OK) == 0;
  if (onMemory) ::setenv("TMPDIR", memory, 1);
  convoy_test::TempFolder folder;
  if (onMemory) ::unsetenv("TMPDIR");
  const auto dir = folder.Path() / "data";
  void* shared =
      ::mmap(nullptr, sizeof(std::atomic<int64_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* finished = new (shared) std::atomic<int64_t>(0);

  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> delayMicroseconds(0, 800);
  const auto start = std::chrono::steady_clock::now();
  int kills = 0, inFlightSeen = 0;
  for (; kills < kKills && std::chrono::steady_clock::now() - start < kBudget; ++kills) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) WriteUntilKilled(dir, finished);
    ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself after kill " << kills;

    const int64_t done = finished->load(std::memory_order_acquire);
    LogCapture capture;
    FileSettingsStore reread(dir, FileSettingsStore::Mode::ReadOnly);
    ASSERT_TRUE(capture.Entries().empty()) << "kill " << kills << ": " << capture.Entries()[0].message;
    const auto& values = reread.Values();
    const bool last = values == StateAfter(done);
    const bool inFlight = values == StateAfter(done + 1);
    inFlightSeen += inFlight && !last;
    std::string held;
    for (const auto& [key, value] : values) held += " " + key + "=" + std::to_string(value);
    ASSERT_TRUE(last || inFlight) << "kill " << kills << " after write " << done
                                  << ": the file holds neither write:" << held;
  }
  EXPECT_GE(kills, kFewestKills) << "the time bound cut the run far too short";
  RecordProperty("kills", kills);
  EXPECT_GT(finished->load(), 0) << "no write ever finished: the kills all came too early";
  RecordProperty("writes", std::to_string(finished->load()));
  RecordProperty("killedBetweenRenameAndReport", inFlightSeen);
  ::munmap(shared, sizeof(std::atomic<int64_t>));
}

}  // namespace
}  // namespace engine
