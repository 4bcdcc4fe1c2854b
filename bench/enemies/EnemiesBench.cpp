// A steady frame with 5 to 2,000 enemies riding: distance checks, steering, physics.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "core/GameEvents.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/AllocationCounter.h"
#include "support/ConvoyScene.h"

namespace {

void BM_EnemyFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  testing_support::TestWorld world;
  // They ride at the car's speed behind it, so none rams and the frame stays steady; the stretch
  // of road they share grows with their number, so the crowd is as dense at 2,000 as at 5. The
  // closed road is long enough that the stretch never wraps round to the car's front.
  const float stretch = 3.0f * static_cast<float>(count);
  testing_support::ConvoyScene convoy(world, count, 20.0f, std::max(2000.0f, 2.0f * stretch + 1000.0f));
  game::EnemiesController& ec = *convoy.controller;
  ec.StartSpeed = 20.0f;
  ec.RearSpeedSlowDelta = {0.0f, 0.0f};
  ec._startSpawnDistance = {-30.0f - stretch, -30.0f};
  world.Step();
  game::GameEvents::GameStateChange(game::GameStateAction::GamePreStart);
  game::GameEvents::GameStateChange(game::GameStateAction::GameStart);
  world.Step(120);
  int riding = 0;
  for (const auto& e : ec.Enemies) riding += e->BikeModelParent->ActiveSelf();
  if (riding != count) {
    state.SkipWithError(
        ("not every enemy is riding: " + std::to_string(riding) + " of " + std::to_string(count)).c_str());
    return;
  }
  const uint64_t before = bench_support::AllocationCount();
  for (auto _ : state) world.Step();
  state.counters["allocs/frame"] =
      static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(state.iterations());
  // What the physics step has to do per rider: pairs of overlapping boxes, and those tested.
  const engine::PhysicsWorld::PairCounts pairs = engine::PhysicsWorld::Of(world.scene()).CountPairs();
  state.counters["pairs/rider"] = static_cast<double>(pairs.overlapping) / count;
  state.counters["tested/rider"] = static_cast<double>(pairs.tested) / count;
  state.counters["per_enemy"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnemyFrame)->Arg(5)->Arg(50)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
