#pragma once
// The camera's end-of-stage flight: points in the camera's parent space, in flight order, and the
// local Euler angles (degrees) it turns to on the way. Comes with the scene data.
#include <vector>

#include "platform/math/Vector3.h"

namespace game {

struct FinalPath {
  std::vector<engine::Vector3> MoveSteps;
  engine::Vector3 FinalRotation;
};

}  // namespace game
