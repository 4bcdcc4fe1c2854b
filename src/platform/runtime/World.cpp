#include "platform/runtime/World.h"

#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Time.h"

namespace engine {
namespace {
World* currentWorld = nullptr;

struct Hooks {
  std::vector<World::Hook> onNewWorld;
  std::vector<World::Hook> onFrameStart;
};

// Made on first use: registrars run during static initialisation, in no set order.
Hooks& RegisteredHooks() {
  static Hooks hooks;
  return hooks;
}

// Loads that keep asking for another load from inside their own builder stop here.
constexpr int kMaxChainedLoads = 16;

// Marks the world busy for a scope and restores what it was, so nested scopes stay busy.
class BusyScope {
 public:
  explicit BusyScope(bool& busy) : busy_(busy), was_(busy) { busy_ = true; }
  ~BusyScope() { busy_ = was_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& busy_;
  bool was_;
};
}  // namespace

World::World() : previous_(currentWorld) {
  currentWorld = this;
  Time::Reset();
  RunHooks(false);
  scene_ = std::make_unique<Scene>(*this, "Empty", nullptr);
}

World::~World() {
  busy_ = true;  // a load asked for by a destruction call now has no frame to wait for
  scene_->Unload();
  scene_.reset();
  routines_.StopEverything();
  currentWorld = previous_;
}

World::HookRegistrar::HookRegistrar(Hook onNewWorld, Hook onFrameStart) {
  if (onNewWorld) RegisteredHooks().onNewWorld.push_back(onNewWorld);
  if (onFrameStart) RegisteredHooks().onFrameStart.push_back(onFrameStart);
}

void World::RunHooks(bool frameStart) {
  const Hooks& hooks = RegisteredHooks();
  for (Hook hook : frameStart ? hooks.onFrameStart : hooks.onNewWorld) hook();
}

World& World::Current() { return *currentWorld; }
World* World::TryCurrent() { return currentWorld; }

Scene& World::LoadScene(std::string name, Scene::Builder builder) {
  if (busy_) {
    pending_ = std::make_unique<PendingLoad>(PendingLoad{std::move(name), std::move(builder)});
    return *scene_;
  }
  ReplaceScene(std::move(name), std::move(builder));
  RunPendingLoads();
  return *scene_;
}

void World::ReplaceScene(std::string name, Scene::Builder builder) {
  BusyScope busy(busy_);
  scene_->Unload();
  scene_ = std::make_unique<Scene>(*this, std::move(name), std::move(builder));
  scene_->Load();
}

void World::RunPendingLoads() {
  for (int chained = 0; pending_; ++chained) {
    std::unique_ptr<PendingLoad> load = std::move(pending_);
    if (chained == kMaxChainedLoads) {
      Log::Error("World: scene \"" + load->name + "\" not loaded: each load kept asking for another");
      return;
    }
    ReplaceScene(std::move(load->name), std::move(load->builder));
  }
}

void World::RunFrame(float realDeltaTime) {
  {
    BusyScope busy(busy_);
    Time::BeginFrame(realDeltaTime);
    if (inputPump_) inputPump_();
    RunHooks(true);
    scene_->RunFirstFrameCalls();
    RunPhysics();
    scene_->RunTicks();
    routines_.ResumeDue();
    scene_->EndOfFrame();
  }
  if (!busy_) RunPendingLoads();
}

void World::RunPhysics() {
  physicsAccumulator_ += Time::DeltaTime();
  int steps = 0;
  while (physicsAccumulator_ >= Time::FixedDeltaTime - 1e-6 && steps < kMaxPhysicsStepsPerFrame) {
    physicsAccumulator_ -= Time::FixedDeltaTime;
    scene_->RunPhysicsSteps();
    if (PhysicsSimulation* physics = scene_->Simulation()) {
      physics->Simulate(Time::FixedDeltaTime);
      physics->DispatchContacts();
    }
    ++steps;
  }
  // A frame that could not catch up drops the backlog rather than spiralling.
  if (steps == kMaxPhysicsStepsPerFrame) physicsAccumulator_ = 0.0;
  if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;
  physicsStepsLastFrame_ = steps;
}

void World::DrawImmediate() { scene_->DrawImmediate(); }

}  // namespace engine
