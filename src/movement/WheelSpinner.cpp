#include "movement/WheelSpinner.h"

#include "platform/runtime/SceneCheck.h"
#include "platform/runtime/SceneObject.h"
#include "platform/base/Time.h"

namespace game {

void WheelSpinner::Tick() {
  const float degrees = TurnSpeed * engine::Time::DeltaTime();
  for (const auto& wheel : WheelTrans) {
    if (engine::SceneObject* w = wheel.Get()) w->transform().Rotate({degrees, 0.0f, 0.0f});
  }
}

void WheelSpinner::CheckReferences(engine::SceneCheck& check) const { check.RequireEach(WheelTrans, "WheelTrans"); }

}  // namespace game
