#pragma once
// Spins its object by a fixed Euler step about its own axes every tick (so the rate follows the
// frame rate).
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Component.h"

namespace game {

class Rotate : public engine::Behaviour {
 public:
  engine::Vector3 _rotateVector;  // degrees per tick

  void Tick() override;

 private:
  // The step's turn, worked out again only when _rotateVector changes.
  engine::Vector3 _stepFor;
  engine::Quaternion _step = engine::Quaternion::Identity();
};

}  // namespace game
