#include "movement/Steering.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Time.h"
#include "track/ObstacleSpawner.h"

namespace game {

using engine::Mathf::Lerp;

void Steering::OnCreate() { _follower = sceneObject().GetComponent<PathFollower>(); }

void Steering::StartDodging() {
  if (_manCor) StopRoutine(_manCor);
  _manCor = StartRoutine(DoManeuver());
}

engine::Routine Steering::DoManeuver() {
  PathFollower* follower = _follower.Get();
  engine::SceneObject* lane = LocalTrans.Get();
  if (!follower || !lane) co_return;
  const ObstacleSpawner* spawner = ObstacleSpawner::Instance();
  const engine::Vector2 nextPath = spawner ? spawner->GetNextPathX(follower->DistanceTravelled) : engine::Vector2{};
  // At least 0.2 s; standing still (speed 0) counts as 0.2 s too, without dividing by zero.
  const float speed = follower->MovementSpeed;
  float duration = speed != 0.0f ? (nextPath.y - follower->DistanceTravelled) / speed : 0.2f;
  if (!(duration >= 0.2f)) duration = 0.2f;
  float t = 0.0f;
  const float startX = lane->transform().LocalPosition().x;
  const engine::Ref<engine::SceneObject> laneRef(lane);
  while (t < duration) {
    t += engine::Time::DeltaTime();
    if (!laneRef) co_return;
    const float x = Lerp(startX, nextPath.x, EaseCurve.Evaluate(t / duration));
    laneRef->transform().SetLocalPosition({x, laneRef->transform().LocalPosition().y, 0.0f});
    co_await engine::NextFrame{};
  }
  if (sceneObject().ActiveInHierarchy()) _manCor = StartRoutine(DoManeuver());
}

void Steering::ChangeSpeed(float startSpeed, float endSpeed, float duration, std::function<void()> onComplete) {
  if (_speedCor) StopRoutine(_speedCor);
  _speedCor = StartRoutine(DoChangeSpeed(duration, startSpeed, endSpeed, std::move(onComplete)));
}

engine::Routine Steering::DoChangeSpeed(float duration, float startSpeed, float endSpeed,
                                        std::function<void()> onComplete) {
  const engine::Ref<PathFollower> follower = _follower;
  if (!follower) co_return;
  float t = 0.0f;
  // A duration that is not a number ends at once, like one of 0 or less.
  while (t < duration) {
    t += engine::Time::DeltaTime();
    if (!follower) co_return;
    follower->MovementSpeed = Lerp(startSpeed, endSpeed, EaseCurve.Evaluate(t / duration));
    co_await engine::NextFrame{};
  }
  if (follower) follower->MovementSpeed = endSpeed;
  if (onComplete) onComplete();
}

}  // namespace game
