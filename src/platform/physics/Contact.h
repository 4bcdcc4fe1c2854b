#pragma once
// What a contact call tells the components on each side: the other collider and body, the points
// where the two touch, and their relative velocity.
#include <array>
#include <cstddef>

#include "platform/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // points from the other collider towards this one
  float separation = 0.0f;
};

struct Contact {
  static constexpr size_t kMaxPoints = 4;

  Collider* thisCollider = nullptr;
  Collider* collider = nullptr;    // the other one
  Rigidbody* rigidbody = nullptr;  // the other one's body, if it has one
  Vector3 relativeVelocity;        // this body's velocity minus the other's
  std::array<ContactPoint, kMaxPoints> points{};
  size_t pointCount = 0;

  SceneObject& sceneObject() const;  // the other collider's scene object
};

}  // namespace engine
