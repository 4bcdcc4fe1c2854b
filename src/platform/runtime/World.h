#pragma once
// The engine's world: the active scene, the clock, the timed routines, and the frame that runs
// them. There is one current world per process (tests make a fresh one per case).
//
// A frame, in this order:
//   1. input: the device layer's pump runs, then the touch list for this frame is made from the
//      fingers pressed, moved and released since the last frame;
//   2. first-frame calls still due (so a component's first-frame call always comes before its
//      first physics step and its first tick);
//   3. physics: scaled time accumulates; for each whole fixed step of 0.02 s (at most
//      kMaxPhysicsStepsPerFrame): PhysicsStep on enabled components, one simulation step, then
//      the contact and trigger calls;
//   4. ticks, in creation order, over a snapshot (a component made during the ticks waits for
//      the next frame);
//   5. timed routines resume, in start order: those waiting one frame, and those whose wait has
//      run out; routines started during this pass wait at least until the next frame's pass;
//   6. end of frame: due destructions and put-aways (immediate and delayed; a put-away object is
//      switched off, not freed, and its references stay good: see Scene::PutAway), then a
//      requested scene reload;
//   7. drawing (app only, outside RunFrame): the renderer reads the scene and never writes it;
//      immediate-mode labels are asked for through DrawImmediate.
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/Routine.h"
#include "platform/runtime/Scene.h"

namespace engine {

class World {
 public:
  static constexpr int kMaxPhysicsStepsPerFrame = 8;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* TryCurrent();

  // Replaces the active scene with a new one built by `builder`. Called inside a frame (from a
  // tick, a routine, a physics, contact or destruction call) or while a scene loads, it must not
  // free the scene under its caller: it waits, like Scene::RequestReload, for the end of the
  // frame (or of that load), and returns the scene still running. A later call in the same frame
  // replaces an earlier one.
  Scene& LoadScene(std::string name, Scene::Builder builder);
  // True while a load asked for inside a frame waits for the end of it.
  bool LoadPending() const { return pending_ != nullptr; }
  Scene& ActiveScene() const { return *scene_; }
  RoutineScheduler& Routines() { return routines_; }

  void RunFrame(float realDeltaTime);
  void DrawImmediate();

  void SetInputPump(std::function<void()> pump) { inputPump_ = std::move(pump); }

  // The layers above the runtime (input, drawing) keep per-world state of their own. They hand
  // the world a call for a new world (state from an old world must go) and one for the start of a
  // frame (after the input pump), through a registrar object in their own source, so the runtime
  // never includes them.
  using Hook = void (*)();
  struct HookRegistrar {
    HookRegistrar(Hook onNewWorld, Hook onFrameStart);
  };
  int PhysicsStepsLastFrame() const { return physicsStepsLastFrame_; }

 private:
  void RunPhysics();
  void ReplaceScene(std::string name, Scene::Builder builder);
  void RunPendingLoads();
  static void RunHooks(bool frameStart);

  struct PendingLoad {
    std::string name;
    Scene::Builder builder;
  };

  RoutineScheduler routines_;
  std::unique_ptr<Scene> scene_;
  std::function<void()> inputPump_;
  double physicsAccumulator_ = 0.0;
  int physicsStepsLastFrame_ = 0;
  World* previous_ = nullptr;
  bool busy_ = false;  // inside RunFrame or a scene load: the scene may be on the call stack
  std::unique_ptr<PendingLoad> pending_;
};

}  // namespace engine
