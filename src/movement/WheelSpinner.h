#pragma once
// Spins the car's wheel models about their own x axis at a fixed rate of game time.
#include <vector>

#include "platform/runtime/Component.h"

namespace game {

class WheelSpinner : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::SceneObject>> WheelTrans;
  float TurnSpeed = 720.0f;  // degrees per second

  void Fields(engine::FieldVisitor& v) override;
  void Tick() override;
};

}  // namespace game
