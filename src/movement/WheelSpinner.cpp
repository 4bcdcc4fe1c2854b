#include "movement/WheelSpinner.h"

#include "platform/runtime/Fields.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"

namespace game {

void WheelSpinner::Tick() {
  const float degrees = TurnSpeed * engine::Time::DeltaTime();
  // Every wheel turns by the same step: worked out once (Transform::Rotate would for each wheel).
  const engine::Quaternion turn = engine::Quaternion::Euler(engine::Vector3{degrees, 0.0f, 0.0f});
  for (const auto& wheel : WheelTrans) {
    if (engine::SceneObject* w = wheel.Get()) {
      engine::Transform& t = w->transform();
      t.SetLocalRotation(t.LocalRotation() * turn);
    }
  }
}

void WheelSpinner::Fields(engine::FieldVisitor& v) { v.References("WheelTrans", WheelTrans, engine::kRequired); }

}  // namespace game
