#include "movement/Steering.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/runtime/Fields.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"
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
  // The time to the row at the present speed, at least 0.2 s. Standing still with the row ahead
  // the move never ends and the lane holds; standing at the row (or past it) it takes 0.2 s. Said
  // without dividing by zero.
  const float speed = follower->MovementSpeed;
  const float gap = nextPath.y - follower->DistanceTravelled;
  float duration = speed != 0.0f ? gap / speed : (gap > 0.0f ? std::numeric_limits<float>::infinity() : 0.2f);
  if (!(duration >= 0.2f)) duration = 0.2f;
  float t = 0.0f;
  const float startX = lane->transform().LocalPosition().x;
  const float startDistance = follower->DistanceTravelled;
  const float rowAhead = nextPath.y - startDistance;
  const engine::Ref<engine::SceneObject> laneRef(lane);
  const engine::Ref<PathFollower> followerRef(follower);
  // The move is timed by the speed it starts at; a vehicle that speeds up on the way (a biker's
  // rush) is kept as far through its move as it is through the road to the row, so it is in
  // the gap when it gets there instead of halfway across a box.
  float progress = 0.0f;
  while (progress < 1.0f) {
    t += engine::Time::DeltaTime();
    if (!laneRef || !followerRef) co_return;
    progress = t / duration;
    if (rowAhead > 0.0f) progress = std::max(progress, (followerRef->DistanceTravelled - startDistance) / rowAhead);
    const float x = Lerp(startX, nextPath.x, EaseCurve.Evaluate(progress));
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

void Steering::Fields(engine::FieldVisitor& v) { v.Reference("LocalTrans", LocalTrans, engine::kRequired); }

}  // namespace game
