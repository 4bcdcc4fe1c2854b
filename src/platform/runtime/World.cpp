#include "platform/runtime/World.h"

#include "platform/input/Input.h"
#include "platform/render/InstancedDraws.h"
#include "platform/runtime/Time.h"

namespace engine {
namespace {
World* current = nullptr;
}

World::World() : previous_(current) {
  current = this;
  Time::Reset();
  Input::Reset();
  // The frame count starts again: lists queued under an old world's frame numbers must go.
  InstancedDraws::Clear();
  scene_ = std::make_unique<Scene>(*this, "Empty", nullptr);
}

World::~World() {
  scene_->Unload();
  scene_.reset();
  routines_.StopEverything();
  current = previous_;
}

World& World::Current() { return *current; }
World* World::TryCurrent() { return current; }

Scene& World::LoadScene(std::string name, Scene::Builder builder) {
  scene_->Unload();
  scene_ = std::make_unique<Scene>(*this, std::move(name), std::move(builder));
  scene_->Load();
  return *scene_;
}

void World::RunFrame(float realDeltaTime) {
  Time::BeginFrame(realDeltaTime);
  if (inputPump_) inputPump_();
  Input::BeginFrame();
  scene_->RunFirstFrameCalls();
  RunPhysics();
  scene_->RunTicks();
  routines_.ResumeDue();
  scene_->EndOfFrame();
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
