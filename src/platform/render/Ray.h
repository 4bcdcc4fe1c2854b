#pragma once
// A half-line from an origin along a unit direction: what the camera casts through a screen point
// and the gun shoots along.
#include "platform/math/Vector3.h"

namespace engine {

struct Ray {
  Vector3 Origin;
  Vector3 Direction = Vector3::Forward();  // unit length

  Ray() = default;
  // The direction is normalised; a zero direction becomes forward (+z).
  Ray(Vector3 origin, Vector3 direction);

  Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

}  // namespace engine
