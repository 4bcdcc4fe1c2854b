/*
 * Checks arguments, finds or adds the target's runner and returns a handle to the tween added
 * there. An empty path or a destroyed object gives an empty handle; a bad duration or resolution
 * is warned about and replaced so the tween still runs. Reusing the runner an object already has
 * lets Kill reach its tweens through a single lookup.
 */
#include "platform/animation/Tweens.h"

#include <cmath>
#include <string>

#include "platform/animation/TweenRunner.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Log.h"

namespace engine {
namespace {

TweenRunner* RunnerFor(Transform& target, const char* what) {
  SceneObject& object = target.sceneObject();
  if (!object.IsAlive()) {
    Log::Warning(std::string(what) + " on \"" + object.Name + "\": the object is destroyed; no tween");
    return nullptr;
  }
  if (TweenRunner* runner = object.GetComponent<TweenRunner>()) return runner;
  return &object.AddComponent<TweenRunner>();
}

float CheckedDuration(float duration, const char* what, const SceneObject& object) {
  // NaN fails the first test and infinity the second. A duration of -1 becomes 0, so the tween
  // still calls its callback and lands on its end in one step.
  if (duration >= 0.0f && std::isfinite(duration)) return duration;
  Log::Warning(std::string(what) + " on \"" + object.Name + "\": duration " + std::to_string(duration) +
               " is not a time; it ends at once");
  return 0.0f;
}

}  // namespace

TweenHandle Tweens::MoveLocalPath(Transform& target, std::vector<Vector3> points, float duration,
                                  std::function<void()> onStart, int resolution) {
  const char* what = "Tweens::MoveLocalPath";
  // Tested before RunnerFor, so a rejected path doesn't add a component.
  if (points.empty()) {
    Log::Warning(Log::Format("%s on \"%s\": no points; no tween", what, target.sceneObject().Name.c_str()));
    return {};
  }
  if (resolution < 1) {
    Log::Warning(Log::Format("%s on \"%s\": resolution %d is below 1; using 1", what, target.sceneObject().Name.c_str(),
                             resolution));
    resolution = 1;
  }
  duration = CheckedDuration(duration, what, target.sceneObject());
  TweenRunner* runner = RunnerFor(target, what);
  if (!runner) return {};
  return TweenHandle(*runner, runner->AddMovePath(std::move(points), duration, resolution, std::move(onStart)));
}

TweenHandle Tweens::RotateLocal(Transform& target, Vector3 euler, float duration, std::function<void()> onStart) {
  const char* what = "Tweens::RotateLocal";
  duration = CheckedDuration(duration, what, target.sceneObject());
  TweenRunner* runner = RunnerFor(target, what);
  if (!runner) return {};
  return TweenHandle(*runner, runner->AddRotate(Quaternion::Euler(euler), duration, std::move(onStart)));
}

int Tweens::Kill(Transform& target, bool complete) {
  // Looks up without adding, so a target without a runner returns 0.
  TweenRunner* runner = target.sceneObject().GetComponent<TweenRunner>();
  return runner ? runner->KillAll(complete) : 0;
}

}  // namespace engine
