// A stage played on a slow disk, one whose every flush takes 50 ms: the frames with a pickup (a
// coin added, so the settings change) against the frames between them, in the same run, paced
// at 60 frames a second as the game plays. With the
// store writing at once a pickup frame waits for two flushes; with the game's store, which writes
// from a thread of its own, it should cost what any other frame does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "app/DataFolder.h"
#include "app/StageSession.h"
#include "core/Wallet.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/services/FileSettingsStore.h"
#include "platform/services/Haptics.h"
#include "platform/services/HapticsRecorder.h"
#include "platform/services/Random.h"
#include "platform/services/StoredSettings.h"
#include "platform/services/TempFolder.h"

namespace {

constexpr int kSlowDiskSettleFrames = 60;
constexpr int kFrames = 1200;
// A pickup every fifth of a second, and halfway between two of them the frame it is measured
// against: the same phase of whatever the stage does every few frames.
constexpr int kPickupEvery = 12;
constexpr auto kSlowFlush = std::chrono::milliseconds(50);

struct Times {
  std::vector<double> seconds;
  double Mean() const {
    double sum = 0.0;
    for (double s : seconds) sum += s;
    return seconds.empty() ? 0.0 : sum / static_cast<double>(seconds.size());
  }
  double Quantile(double q) {
    if (seconds.empty()) return 0.0;
    std::sort(seconds.begin(), seconds.end());
    return seconds[std::min(seconds.size() - 1, static_cast<size_t>(q * static_cast<double>(seconds.size())))];
  }
};

enum Store { kInMemory = 0, kInBackground = 1, kAtOnce = 2 };

// range(0): the store. kInMemory is the baseline, a pickup with no disk at all; kInBackground the
// game's store on the slow disk; kAtOnce a file store that writes before the pickup returns.
void BM_PickupFramesOnASlowDisk(benchmark::State& state) {
  const auto kind = static_cast<Store>(state.range(0));
  engine::Audio::Use(std::make_shared<engine::AudioRecorder>(engine::AudioRecorder::Keep::Nothing));
  engine::Haptics::Use(std::make_shared<engine::HapticsRecorder>(engine::HapticsRecorder::Keep::Nothing));
  Times plain, pickup;
  for (auto _ : state) {
    convoy_test::TempFolder folder;
    engine::FileSettingsStore::Saving saving = app::GameSaving();
    saving.inBackground = kind == kInBackground;
    saving.sync = [](int fd) {
      std::this_thread::sleep_for(kSlowFlush);
      return ::fsync(fd);
    };
    std::shared_ptr<engine::FileSettingsStore> store;
    if (kind != kInMemory) {
      store = std::make_shared<engine::FileSettingsStore>(folder.Path() / "data",
                                                          engine::FileSettingsStore::Mode::ReadWrite, saving);
    }
    engine::StoredSettings::Use(store);  // none: a fresh in-memory store
    engine::Random::InitState(1);
    {
      app::StageSession session(true);
      for (int frame = 0; frame < kSlowDiskSettleFrames + kFrames; ++frame) {
        const bool withPickup = frame >= kSlowDiskSettleFrames && frame % kPickupEvery == 0;
        const bool compared = frame >= kSlowDiskSettleFrames && frame % kPickupEvery == kPickupEvery / 2;
        const auto start = std::chrono::steady_clock::now();
        if (withPickup) game::Wallet::AddCoins(1);
        session.world.RunFrame(1.0f / 60.0f);
        const auto stop = std::chrono::steady_clock::now();
        if (frame < kSlowDiskSettleFrames) continue;
        if (withPickup || compared) {
          (withPickup ? pickup : plain).seconds.push_back(std::chrono::duration<double>(stop - start).count());
        }
        // Paced as the game is, 60 frames a second, so the writes go on while the stage plays.
        std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
      }
    }
    if (store) {
      store->FlushAndWait();
      state.counters["writes"] = static_cast<double>(store->Writes());
    }
    engine::StoredSettings::Use(nullptr);
  }
  engine::Audio::Use(nullptr);
  engine::Haptics::Use(nullptr);
  state.counters["plain_mean_us"] = plain.Mean() * 1e6;
  state.counters["pickup_mean_us"] = pickup.Mean() * 1e6;
  state.counters["pickup/plain_mean"] = pickup.Mean() / std::max(plain.Mean(), 1e-12);
  const double plainP99 = plain.Quantile(0.99), pickupP99 = pickup.Quantile(0.99);
  state.counters["plain_p99_us"] = plainP99 * 1e6;
  state.counters["pickup_p99_us"] = pickupP99 * 1e6;
  state.counters["pickup/plain_p99"] = pickupP99 / std::max(plainP99, 1e-12);
  state.counters["pickups"] = static_cast<double>(pickup.seconds.size());
}
BENCHMARK(BM_PickupFramesOnASlowDisk)
    ->ArgName("store")
    ->Arg(kInMemory)
    ->Arg(kInBackground)
    ->Arg(kAtOnce)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
