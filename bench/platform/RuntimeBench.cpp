// The engine's hot paths: tick dispatch, routine resume, handler raises, and the allocations of a
// steady frame.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <vector>

#include "platform/runtime/HandlerList.h"
#include "platform/runtime/World.h"
#include "support/AllocationCounter.h"

namespace {

using engine::NextFrame;
using engine::Routine;

class Ticker : public engine::Behaviour {
 public:
  uint64_t ticks = 0;
  void Tick() override { benchmark::DoNotOptimize(++ticks); }
};

// The least a coroutine can be: resumed by hand, no scheduler, frames from the global heap.
struct BareRoutine {
  struct promise_type {
    BareRoutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  std::coroutine_handle<promise_type> handle;
};

// What the virtual-call baseline calls through. It has more than one implementation in the
// program, so the compiler cannot turn the call into a direct one and inline it (with a single
// one it does, and the "call" becomes a bare increment).
class Pokeable {
 public:
  virtual void Poke() = 0;

 protected:
  ~Pokeable() = default;
};

class IdlePokeable final : public Pokeable {
 public:
  void Poke() override {}
};

// Pokeable comes first, so a call through it needs no adjustment of `this`.
class Waiter : public Pokeable, public engine::Behaviour {
 public:
  uint64_t steps = 0;
  // What the baseline calls instead of resuming: the same work behind one virtual call.
  void Poke() override { benchmark::DoNotOptimize(++steps); }
  Routine EveryFrame() {
    for (;;) {
      benchmark::DoNotOptimize(++steps);
      co_await NextFrame{};
    }
  }
  // The same body, for the bare resume loop.
  BareRoutine BareEveryFrame() {
    for (;;) {
      benchmark::DoNotOptimize(++steps);
      co_await std::suspend_always{};
    }
  }
  // Short routines that end and are started again: the frame pool must serve them.
  Routine Short(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
  }
};

class Restarter : public engine::Behaviour {
 public:
  engine::RoutineHandle handle;
  Routine Short() {
    co_await NextFrame{};
    co_await engine::WaitSeconds{0.03f};
  }
  void Tick() override {
    if (!IsRoutineRunning(handle)) handle = StartRoutine(Short());
  }
};

void Populate(engine::World& world, int tickers, int waiters, int restarters, bool startWaiters = true) {
  world.LoadScene("Bench", [&](engine::Scene& scene) {
    for (int i = 0; i < tickers; ++i) scene.CreateObject("t").AddComponent<Ticker>();
    for (int i = 0; i < restarters; ++i) scene.CreateObject("r").AddComponent<Restarter>();
    for (int i = 0; i < waiters; ++i) scene.CreateObject("w").AddComponent<Waiter>();
  });
  std::vector<Waiter*> all;
  world.ActiveScene().FindAll(all);
  if (startWaiters) {
    for (Waiter* w : all) w->StartRoutine(w->EveryFrame());
  }
  for (int i = 0; i < 4; ++i) world.RunFrame(1.0f / 60.0f);  // past first frames and pool warm-up
}

void BM_TickDispatch(benchmark::State& state) {
  engine::World world;
  const int count = static_cast<int>(state.range(0));
  Populate(world, count, 0, 0);
  for (auto _ : state) world.RunFrame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TickDispatch)->Arg(10000);

// A world frame with nothing in it but the routines: the routine pass and a few fixed costs of
// the frame (see BM_EmptyFrame for those).
void BM_RoutineResume(benchmark::State& state) {
  engine::World world;
  const int count = static_cast<int>(state.range(0));
  Populate(world, 0, count, 0);
  for (auto _ : state) world.RunFrame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutineResume)->Arg(10000);

// The same world and components with no routine started: what the frame costs around the pass.
void BM_EmptyFrame(benchmark::State& state) {
  engine::World world;
  const int count = static_cast<int>(state.range(0));
  Populate(world, 0, count, 0, false);
  for (auto _ : state) world.RunFrame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EmptyFrame)->Arg(10000);

// The baselines: one virtual call on each of the same components, the ones the routines above run
// on, in the same world, with nothing of the frame around it; and a bare resume of a coroutine
// with the same body on each, from a plain vector of handles.
void BM_VirtualCallLoop(benchmark::State& state) {
  engine::World world;
  const int count = static_cast<int>(state.range(0));
  Populate(world, 0, count, 0);
  std::vector<Waiter*> waiters;
  world.ActiveScene().FindAll(waiters);
  std::vector<Pokeable*> all(waiters.begin(), waiters.end());
  IdlePokeable idle;
  benchmark::DoNotOptimize(&idle);
  for (auto _ : state) {
    for (Pokeable* p : all) p->Poke();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_VirtualCallLoop)->Arg(10000);

void BM_BareResumeLoop(benchmark::State& state) {
  engine::World world;
  const int count = static_cast<int>(state.range(0));
  Populate(world, 0, count, 0);
  std::vector<Waiter*> all;
  world.ActiveScene().FindAll(all);
  std::vector<std::coroutine_handle<>> handles;
  for (Waiter* w : all) handles.push_back(w->BareEveryFrame().handle);
  for (auto _ : state) {
    for (std::coroutine_handle<> h : handles) h.resume();
    benchmark::ClobberMemory();
  }
  for (std::coroutine_handle<> h : handles) h.destroy();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BareResumeLoop)->Arg(10000);

void BM_SteadyFrameAllocations(benchmark::State& state) {
  engine::World world;
  Populate(world, 10000, 10000, 1000);
  const uint64_t before = bench_support::AllocationCount();
  for (auto _ : state) world.RunFrame(1.0f / 60.0f);
  const uint64_t made = bench_support::AllocationCount() - before;
  state.counters["allocs/frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrameAllocations);

struct Sink {
  uint64_t value = 0;
  void OnValue(int v) { value += static_cast<uint64_t>(v); }
};

void BM_RaiseHandlerList(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<Sink> sinks(static_cast<size_t>(count));
  engine::HandlerList<int> list;
  for (Sink& s : sinks) list.Add(engine::Handler::Of<&Sink::OnValue>(&s));
  const uint64_t before = bench_support::AllocationCount();
  for (auto _ : state) {
    list.Raise(1);
    benchmark::ClobberMemory();
  }
  state.counters["allocs/raise"] =
      static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RaiseHandlerList)->Arg(100);

// The baseline: a plain loop over the same number of std::function calls.
void BM_PlainFunctionLoop(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<Sink> sinks(static_cast<size_t>(count));
  std::vector<std::function<void(int)>> calls;
  for (Sink& s : sinks) calls.emplace_back([&s](int v) { s.OnValue(v); });
  for (auto _ : state) {
    for (const auto& call : calls) call(1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainFunctionLoop)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
