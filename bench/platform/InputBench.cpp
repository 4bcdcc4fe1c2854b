// A press, a move and a release of one finger among many held down: finding the finger costs the
// same however many there are. Read time per press (items) across the counts: flat, not growing.
#include <benchmark/benchmark.h>

#include "platform/input/Input.h"
#include "support/TestWorld.h"

namespace {

void BM_FingerAmongMany(benchmark::State& state) {
  testing_support::TestWorld world;
  const int held = static_cast<int>(state.range(0));
  for (int id = 0; id < held; ++id) engine::Input::PressFinger(id, {1.0f, 1.0f});
  world.Step();
  int id = held;
  for (auto _ : state) {
    engine::Input::PressFinger(id, {2.0f, 2.0f});
    engine::Input::MoveFinger(id, {3.0f, 3.0f});
    engine::Input::ReleaseFinger(id);
    benchmark::DoNotOptimize(engine::Input::IsFingerDown(id));
    ++id;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FingerAmongMany)->Arg(10)->Arg(1000)->Arg(100000);

}  // namespace
