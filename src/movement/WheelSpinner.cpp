#include "movement/WheelSpinner.h"

#include "platform/runtime/Fields.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"

namespace game {

void WheelSpinner::Tick() {
  const float degrees = TurnSpeed * engine::Time::DeltaTime();
  for (const auto& wheel : WheelTrans) {
    if (engine::SceneObject* w = wheel.Get()) w->transform().Rotate({degrees, 0.0f, 0.0f});
  }
}

void WheelSpinner::Fields(engine::FieldVisitor& v) { v.References("WheelTrans", WheelTrans, engine::kRequired); }

}  // namespace game
