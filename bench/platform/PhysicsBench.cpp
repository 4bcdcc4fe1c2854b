// Physics queries and a step, side by side with the same work done by brute force over the
// colliders' bounding spheres, with the allocations each makes.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Random.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

namespace {

using engine::Vector3;

// All the brute force baselines know of a box: a sphere round it, so their hit counts need not
// equal the engine's, which tests the real shape.
struct Sphere {
  Vector3 centre;
  float radius;
};

// The scene the query, step and pair benchmarks share. The fixed seed and the fixed order of draws
// give each benchmark the same boxes, rays and centres; the bikers draw no random numbers, so
// asking for them changes none of these.
struct Field {
  testing_support::TestWorld world{0.02f};
  std::vector<Sphere> bounds;
  std::vector<Vector3> origins, directions, centres;
  std::vector<engine::SceneObject*> bikers;

  explicit Field(int bikerCount = 0) {
    engine::Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
      // Braced initialisers are evaluated left to right, so the draws fall in a defined order and
      // the layout repeats.
      const Vector3 at{engine::Random::Range(-50.0f, 50.0f), 0.0f, engine::Random::Range(-50.0f, 50.0f)};
      const Vector3 size{engine::Random::Range(0.5f, 3.0f), engine::Random::Range(0.5f, 3.0f),
                         engine::Random::Range(0.5f, 3.0f)};
      world.Spawn("box", [&](engine::SceneObject& o) {
        o.Layer = i % 4 == 0 ? engine::Layers::Enemy : engine::Layers::Default;
        o.transform().SetPosition(at);
        o.AddComponent<engine::BoxCollider>([&](engine::BoxCollider& b) { b.Size = size; });
      });
      // Half the box's diagonal reaches its corners: a size of {1, 2, 2} has magnitude 3, so a
      // radius of 1.5.
      bounds.push_back({at, size.Magnitude() * 0.5f});
    }
    // Bikers stand in a row 2 apart, from x = -30 to 28 for 30 of them. They are not added to
    // `bounds`; the pairs baseline adds its own spheres for them.
    for (int i = 0; i < bikerCount; ++i) {
      bikers.push_back(&world.Spawn("biker", [&](engine::SceneObject& o) {
        o.Layer = engine::Layers::Enemy;
        o.transform().SetPosition({static_cast<float>(i) * 2.0f - 30.0f, 0.5f, 0.0f});
        o.AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) { r.IsKinematic = true; });
        engine::SceneObject& body = o.scene().CreateObject("collider", &o.transform());
        body.AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) { b.Size = {0.6f, 1.2f, 1.8f}; });
      }));
    }
    for (int i = 0; i < 1000; ++i) {
      origins.push_back({engine::Random::Range(-60.0f, 60.0f), 1.0f, engine::Random::Range(-60.0f, 60.0f)});
      Vector3 d = engine::Random::OnUnitSphere();
      // Flattened so the rays run nearly level through the field rather than off into the sky or
      // ground. Normalising has to come after, since the brute force ray test needs unit
      // directions.
      d.y *= 0.1f;
      directions.push_back(d.Normalized());
      centres.push_back({engine::Random::Range(-50.0f, 50.0f), 0.0f, engine::Random::Range(-50.0f, 50.0f)});
    }
    world.Step(2);
  }
};

// Call it after the timing loop, when the iteration count is final. `before` must be read after
// the set-up, or building the scene is charged to the queries: 5,000 allocations over 5 iterations
// of 1,000 queries give 1.
void ReportAllocations(benchmark::State& state, uint64_t before, int perIteration) {
  state.counters["allocs/query"] = static_cast<double>(bench_support::AllocationCount() - before) /
                                   (static_cast<double>(state.iterations()) * perIteration);
}

void BM_Raycast1000(benchmark::State& state) {
  Field f;
  engine::RaycastHit hit;
  // One query ahead of the count, so that anything allocated only by a first query is left out of
  // the average.
  engine::Physics::Raycast(f.origins[0], f.directions[0], hit, 100.0f);
  const uint64_t before = bench_support::AllocationCount();
  int hits = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < 1000; ++i) hits += engine::Physics::Raycast(f.origins[i], f.directions[i], hit, 100.0f);
  }
  benchmark::DoNotOptimize(hits);
  ReportAllocations(state, before, 1000);
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

// Baseline: the closest hit among every collider's bounding sphere.
void BM_BruteForceRay1000(benchmark::State& state) {
  Field f;
  int hits = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < 1000; ++i) {
      float best = 100.0f;
      for (const Sphere& s : f.bounds) {
        const Vector3 m = f.origins[i] - s.centre;
        const float b = Vector3::Dot(m, f.directions[i]);
        const float c = m.SqrMagnitude() - s.radius * s.radius;
        // The origin is outside the sphere and the ray points away from its centre, so it cannot
        // hit.
        if (c > 0.0f && b > 0.0f) continue;
        const float disc = b * b - c;
        if (disc < 0.0f) continue;
        // The nearer root of t² + 2bt + c = 0. From 5 away, aimed at the centre of a sphere of
        // radius 1: b = -5, c = 24, disc = 1, so t = 4. An origin inside gives a negative root,
        // taken as 0.
        best = std::min(best, std::max(0.0f, -b - std::sqrt(disc)));
      }
      hits += best < 100.0f;
    }
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_BruteForceRay1000)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere1000(benchmark::State& state) {
  Field f;
  std::array<engine::Collider*, 8> buffer{};
  engine::Physics::OverlapSphere(f.centres[0], 2.0f, buffer);
  const uint64_t before = bench_support::AllocationCount();
  int found = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < 1000; ++i) found += engine::Physics::OverlapSphere(f.centres[i], 2.0f, buffer);
  }
  benchmark::DoNotOptimize(found);
  ReportAllocations(state, before, 1000);
}
BENCHMARK(BM_OverlapSphere1000)->Unit(benchmark::kMicrosecond);

void BM_BruteForceOverlap1000(benchmark::State& state) {
  Field f;
  int found = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < 1000; ++i) {
      int n = 0;
      for (const Sphere& s : f.bounds) {
        const float r = s.radius + 2.0f;
        // Squared distances spare a square root. The cap of 8 matches the engine query's buffer,
        // but the loop still tests every sphere after reaching it.
        if ((s.centre - f.centres[i]).SqrMagnitude() <= r * r && n < 8) ++n;
      }
      found += n;
    }
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_BruteForceOverlap1000)->Unit(benchmark::kMicrosecond);

// One frame of 0.02 s: the 30 kinematic bikers move, then exactly one physics step.
void BM_PhysicsStep30Kinematic(benchmark::State& state) {
  Field f(30);
  float z = 0.0f;
  const uint64_t before = bench_support::AllocationCount();
  for (auto _ : state) {
    z += 0.2f;
    for (size_t i = 0; i < f.bikers.size(); ++i) {
      // The row sweeps the field from z = -50 towards 50 and wraps: the first iteration puts it at
      // -49.8. The colliders are children of the objects moved here.
      f.bikers[i]->transform().SetPosition({static_cast<float>(i) * 2.0f - 30.0f, 0.5f, std::fmod(z, 100.0f) - 50.0f});
    }
    f.world.Step();
  }
  state.counters["allocs/step"] =
      static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStep30Kinematic)->Unit(benchmark::kMicrosecond);

// Baseline: every pair of the 230 bounding spheres tested once.
void BM_BruteForcePairs230(benchmark::State& state) {
  Field f;
  std::vector<Sphere> all = f.bounds;
  // The same places as the bikers' starting row; 1.2 just covers half the diagonal of their 0.6 x
  // 1.2 x 1.8 box, about 1.12.
  for (int i = 0; i < 30; ++i) all.push_back({{static_cast<float>(i) * 2.0f - 30.0f, 0.5f, 0.0f}, 1.2f});
  int pairs = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < all.size(); ++i) {
      // Starting at i + 1 skips self pairs and repeats: 230 * 229 / 2 = 26,335 tests an iteration.
      for (size_t j = i + 1; j < all.size(); ++j) {
        const float r = all[i].radius + all[j].radius;
        pairs += (all[i].centre - all[j].centre).SqrMagnitude() <= r * r;
      }
    }
  }
  benchmark::DoNotOptimize(pairs);
}
BENCHMARK(BM_BruteForcePairs230)->Unit(benchmark::kMicrosecond);

// Twenty trigger zones over a flat strip of road triangles, heard by a listener, one physics step
// an iteration. Standing (0), a zone's pair with the road is tested once; nudged (1), each zone
// moves a hair every step, so every pair walks the triangles under it every step: the baseline.
class ZoneListener : public engine::Behaviour {
 public:
  // Never reset, so it covers the warm-up steps as well as the timed ones.
  int entered = 0;
  void OnTriggerEnter(engine::Collider&) override { ++entered; }
};

void BM_StepZonesOverRoad(benchmark::State& state) {
  const bool nudged = state.range(0) != 0;
  testing_support::TestWorld world{0.02f};
  std::vector<Vector3> vertices;
  std::vector<uint32_t> indices;
  vertices.reserve(802);
  indices.reserve(2400);
  for (int i = 0; i <= 400; ++i) {
    vertices.push_back({-7.0f, 0.0f, 2.0f * static_cast<float>(i)});
    vertices.push_back({7.0f, 0.0f, 2.0f * static_cast<float>(i)});
  }
  for (uint32_t i = 0; i < 400; ++i) {
    const uint32_t l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    // Row i holds vertices 2i (left) and 2i + 1 (right), so the first quad is 0, 2, 1 and 1, 2, 3.
    // Both triangles wind the same way; keep that order if the strip changes.
    indices.insert(indices.end(), {l0, l1, r0, r0, l1, r1});
  }
  world.Spawn("road", [&](engine::SceneObject& o) {
    o.AddComponent<engine::MeshCollider>([&](engine::MeshCollider& c) { c.SetTriangles(vertices, indices); });
  });
  std::vector<engine::SceneObject*> zones;
  zones.reserve(20);
  for (int i = 0; i < 20; ++i) {
    zones.push_back(&world.Spawn("zone", [&](engine::SceneObject& o) {
      o.Layer = engine::Layers::IgnoreRaycast;
      // Each zone spans y from -0.5 to 4.5, so it crosses the road at 0. In z the first covers 8
      // to 32 and the next 48 to 72: zones never touch each other, and the last ends at 792, short
      // of the road's end at 800.
      o.transform().SetPosition({0.0f, 2.0f, 20.0f + 40.0f * static_cast<float>(i)});
      o.AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
        b.Size = {16.0f, 5.0f, 24.0f};
        b.IsTrigger = true;
      });
      o.AddComponent<ZoneListener>();
    }));
  }
  world.Step(2);
  int step = 0;
  for (auto _ : state) {
    if (nudged) {
      // Alternates between 0.001 and 0, so a zone moves every step yet never drifts off the road.
      const float hair = static_cast<float>(++step % 2) * 1e-3f;
      for (size_t i = 0; i < zones.size(); ++i) {
        zones[i]->transform().SetPosition({hair, 2.0f, 20.0f + 40.0f * static_cast<float>(i)});
      }
    }
    world.Step();
  }
  int entered = 0;
  for (engine::SceneObject* z : zones) entered += z->GetComponent<ZoneListener>()->entered;
  // Expects one enter per zone over the whole run. A pair lost and found again while nudged would
  // raise the sum and fail the benchmark too.
  if (entered != static_cast<int>(zones.size())) state.SkipWithError("a zone did not find the road");
}
BENCHMARK(BM_StepZonesOverRoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
