#pragma once
// Weaves a vehicle sideways into the gaps of the obstacle rows ahead, timing each move to end as
// the vehicle reaches the row, and eases its speed from one value to another on request. It
// writes the local position of the child that carries the vehicle's sideways offset.
#include <functional>

#include "movement/PathFollower.h"
#include "platform/math/Curve.h"
#include "platform/runtime/Component.h"

namespace game {

class Steering : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> LocalTrans;  // its local x is the lane position
  engine::Curve EaseCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

  void Fields(engine::FieldVisitor& v) override;
  void OnCreate() override;

  void StartDodging();
  void ChangeSpeed(float startSpeed, float endSpeed, float duration, std::function<void()> onComplete = {});

  engine::Routine DoManeuver();
  engine::Routine DoChangeSpeed(float duration, float startSpeed, float endSpeed, std::function<void()> onComplete);

 private:
  engine::RoutineHandle _manCor;
  engine::RoutineHandle _speedCor;
  engine::Ref<PathFollower> _follower;
};

}  // namespace game
