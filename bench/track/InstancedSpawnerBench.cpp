// Roadside scenery with the default settings (100 segments of 75 to 255 copies on a road of the
// stage's length): one tick (the window search and three list submissions), against computing
// every placement matrix, which the spawner does once on its first frame. Allocations per tick
// are counted; a steady tick makes none.
#include <benchmark/benchmark.h>

#include "platform/render/InstancedDraws.h"
#include "support/AllocationCounter.h"
#include "support/TestRoad.h"
#include "support/TestWorld.h"
#include "track/InstancedSpawner.h"

namespace {

struct Scenery {
  testing_support::TestWorld world;
  game::PathFollower* mover = nullptr;
  game::InstancedSpawner* spawner = nullptr;

  Scenery() {
    engine::RoadPath& road = testing_support::MakeLoopRoad(world.scene(), 3300.0f, 64);
    world.Spawn("Mover", [&](engine::SceneObject& o) {
      mover = &o.AddComponent<game::PathFollower>([&](game::PathFollower& f) {
        f.Path = road;
        f.MovementSpeed = 0.0f;
      });
    });
    world.Spawn("Scenery", [&](engine::SceneObject& o) {
      spawner = &o.AddComponent<game::InstancedSpawner>([&](game::InstancedSpawner& s) {
        s.OrigMesh = std::make_shared<const engine::Mesh>(engine::Mesh::Box(engine::Vector3::One()));
        s.OrigMaterial = std::make_shared<engine::Material>();
        s.PlayerPath = mover;
        s.ScaleRange = {0.8f, 1.6f};
        s.SpawnAreaFromCenter = {12.0f, 50.0f};
      });
    });
    world.Step();
  }
};

void BM_InstancedSpawnerTick(benchmark::State& state) {
  Scenery s;
  s.spawner->Tick();
  engine::InstancedDraws::Clear();
  const uint64_t before = bench_support::AllocationCount();
  float distance = 0.0f;
  for (auto _ : state) {
    distance += 0.25f;  // a mover at 15 units a second, one frame at 60
    s.mover->DistanceTravelled = distance;
    s.spawner->Tick();
    engine::InstancedDraws::Clear();
  }
  state.counters["allocs_per_tick"] =
      static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InstancedSpawnerTick);

void BM_InstancedSpawnerGenerateMatrices(benchmark::State& state) {
  Scenery s;
  size_t copies = 0;
  for (const auto& list : s.spawner->InstanceMatrices()) copies += list.size();
  for (auto _ : state) {
    s.spawner->GenerateMatrices();
    benchmark::DoNotOptimize(s.spawner->InstanceMatrices().data());
  }
  state.counters["copies"] = static_cast<double>(copies);
}
BENCHMARK(BM_InstancedSpawnerGenerateMatrices)->Unit(benchmark::kMicrosecond);

}  // namespace
