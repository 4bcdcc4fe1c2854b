// Whole stages played headless by the built-in player on the real content, the way
// `convoy --headless` plays them: the mean and 99th percentile of a frame's time, and the heap
// allocations of a steady frame (Bullet's allocator included). As in the app, the sound and haptics
// recorders keep nothing (a long run measures the game rather than a recording growing) and the
// settings live in a settings file, here in a temporary folder, saved on every change.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/DataFolder.h"
#include "app/StageSession.h"
#include "core/GameEvents.h"
#include "movement/WinZone.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/services/Haptics.h"
#include "platform/services/HapticsRecorder.h"
#include "platform/services/FileSettingsStore.h"
#include "platform/services/Random.h"
#include "platform/services/StoredSettings.h"
#include "support/AllocationCounter.h"

namespace {

// Frames of a run before it counts as steady: loading, first-frame calls, the start panel.
constexpr int kStageSettleFrames = 60;
constexpr int kFramesPerRun = 90 * 60;

struct RunEnd {
  bool started = false;
  bool over = false;
  void OnGameStateChange(game::GameStateAction state) {
    started = started || state == game::GameStateAction::GameStart;
    over = over || state == game::GameStateAction::GameOver || state == game::GameStateAction::Win;
  }
};

struct Totals {
  std::vector<double> frameSeconds;
  uint64_t allocations = 0;
  uint64_t allocatingFrames = 0;
  // The same over the frames of play alone: from the frame after the start up to the car
  // reaching the bunker or the end, whichever comes first (the finish closes the bunker and
  // flies the gunship off; the end saves progress and reports the level).
  uint64_t playFrames = 0;
  uint64_t playAllocations = 0;
  uint64_t playAllocatingFrames = 0;
};

void PlayRun(uint32_t seed, Totals& totals) {
  engine::Random::InitState(seed);
  RunEnd end;
  auto handler = engine::Handler::Of<&RunEnd::OnGameStateChange>(&end);
  game::GameEvents::Instance().OnGameStateChange.Add(handler);
  {
    app::StageSession session(true);
    const game::WinZone* zone = session.world.ActiveScene().FindFirst<game::WinZone>(true);
    auto inPlay = [&] { return end.started && !end.over && !(zone && zone->Finishing()); };
    for (int frame = 0; frame < kFramesPerRun && !end.over; ++frame) {
      const bool playing = inPlay();
      const uint64_t allocationsBefore = bench_support::AllocationCount();
      const auto start = std::chrono::steady_clock::now();
      session.world.RunFrame(1.0f / 60.0f);
      const auto stop = std::chrono::steady_clock::now();
      if (frame < kStageSettleFrames) continue;
      const uint64_t made = bench_support::AllocationCount() - allocationsBefore;
      totals.allocations += made;
      totals.allocatingFrames += made > 0;
      if (playing && inPlay()) {
        ++totals.playFrames;
        totals.playAllocations += made;
        totals.playAllocatingFrames += made > 0;
      }
      totals.frameSeconds.push_back(std::chrono::duration<double>(stop - start).count());
    }
  }
  game::GameEvents::Instance().OnGameStateChange.Remove(handler);
}

// Seeds 1 to `runs`, as `convoy --headless --seed 1 --runs N` plays them.
void BM_StageHeadless(benchmark::State& state) {
  const int runs = static_cast<int>(state.range(0));
  // As the app plays: sounds heard by nobody, impacts felt by nobody, and both kept by nothing.
  engine::Audio::Use(std::make_shared<engine::AudioRecorder>(engine::AudioRecorder::Keep::Nothing));
  engine::Haptics::Use(std::make_shared<engine::HapticsRecorder>(engine::HapticsRecorder::Keep::Nothing));
  std::string folder = (std::filesystem::temp_directory_path() / "convoy-stage-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("cannot make a temporary data folder");
    return;
  }
  engine::StoredSettings::Use(std::make_shared<engine::FileSettingsStore>(
      folder, engine::FileSettingsStore::Mode::ReadWrite, app::GameSaving()));
  Totals totals;
  totals.frameSeconds.reserve(static_cast<size_t>(runs) * kFramesPerRun);
  for (auto _ : state) {
    totals = Totals{std::move(totals.frameSeconds)};
    totals.frameSeconds.clear();
    for (int run = 1; run <= runs; ++run) PlayRun(static_cast<uint32_t>(run), totals);
  }
  engine::Audio::Use(nullptr);
  engine::Haptics::Use(nullptr);
  engine::StoredSettings::Use(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  std::vector<double>& times = totals.frameSeconds;
  const double frames = static_cast<double>(std::max<size_t>(times.size(), 1));
  double sum = 0.0;
  for (double t : times) sum += t;
  std::sort(times.begin(), times.end());
  const double p99 = times.empty() ? 0.0 : times[std::min(times.size() - 1, static_cast<size_t>(0.99 * frames))];
  state.counters["mean_us"] = sum / frames * 1e6;
  state.counters["p99_us"] = p99 * 1e6;
  state.counters["allocs/frame"] = static_cast<double>(totals.allocations) / frames;
  state.counters["allocating_frames"] = static_cast<double>(totals.allocatingFrames) / frames;
  const double playFrames = static_cast<double>(std::max<uint64_t>(totals.playFrames, 1));
  state.counters["play_allocs/frame"] = static_cast<double>(totals.playAllocations) / playFrames;
  state.counters["play_allocating_frames"] = static_cast<double>(totals.playAllocatingFrames) / playFrames;
  state.counters["frames"] = frames;
}
BENCHMARK(BM_StageHeadless)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
