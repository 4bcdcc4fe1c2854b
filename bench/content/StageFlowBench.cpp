// The cost of the panels' reload between runs (the whole stage with its three locations built
// again) against a steady frame of a run in the same stage, and the scene check's share of it.
#include <benchmark/benchmark.h>

#include "content/StageScene.h"
#include "core/GameManager.h"
#include "movement/Car.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"

namespace {

void BM_StageRunFrame(benchmark::State& state) {
  testing_support::TestWorld world;
  content::Stage stage;
  world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
  world.Step(2);
  stage.Car->MaxHp = 1 << 30;  // the run goes on for as long as the benchmark measures
  stage.StartButton->Click();
  world.Step(60);
  for (auto _ : state) world.Step();
}
BENCHMARK(BM_StageRunFrame)->Unit(benchmark::kMicrosecond);

void BM_StageReload(benchmark::State& state) {
  testing_support::TestWorld world;
  content::Stage stage;
  world.world.LoadScene("Stage", [&](engine::Scene& s) { stage = content::BuildStage(s); });
  world.Step(2);
  for (auto _ : state) {
    stage.Flow.Manager->ReloadLevel();
    world.Step();  // the reload, at the end of the frame
    world.Step();  // the first frame: the stored location applied
  }
}
BENCHMARK(BM_StageReload)->Unit(benchmark::kMillisecond);

// The scene check every load runs, alone, on the loaded stage: its share of a reload.
void BM_StageSceneCheck(benchmark::State& state) {
  testing_support::TestWorld world;
  world.world.LoadScene("Stage", [](engine::Scene& s) { content::BuildStage(s); });
  world.Step(2);
  size_t reports = 0;
  for (auto _ : state) {
    engine::SceneCheck check;
    check.Run(world.scene());
    reports += check.Reports().size();
  }
  benchmark::DoNotOptimize(reports);
}
BENCHMARK(BM_StageSceneCheck)->Unit(benchmark::kMillisecond);

}  // namespace
