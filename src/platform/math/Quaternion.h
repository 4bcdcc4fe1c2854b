#pragma once
// A rotation. Euler angles are degrees applied about z, then x, then y. a * b applies b first
// to a vector, i.e. a then b about a's own (local) axes, so "rot followed by a local turn"
// multiplies on the right. Interpolation is normalised linear and clamps its factor.
#include "platform/math/Vector3.h"

namespace engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // Rotation by Euler angles in degrees: about z, then x, then y.
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Rotation whose forward (z) is `forward` and whose up (y) is as close to `up` as possible.
  // Zero forward gives identity; forward parallel to `up` gives the shortest turn from +z.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  // Shortest rotation taking direction `from` to direction `to`.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns `from` towards `to` by at most maxDegrees at a constant angular rate, never past `to`
  // and never away from it (a negative maxDegrees leaves `from`).
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  // Inverse for the product even when q is not unit length; zero has none and gives identity.
  static Quaternion Inverse(Quaternion q);
  static float Dot(Quaternion a, Quaternion b);
  // Angle in degrees between two rotations.
  static float Angle(Quaternion a, Quaternion b);

  // Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) gives this rotation.
  Vector3 EulerAngles() const;
  // Unit length; a zero or non-finite quaternion gives identity.
  Quaternion Normalized() const;

  Quaternion operator*(Quaternion o) const;
  Vector3 operator*(Vector3 v) const;  // expects a unit quaternion
  bool operator==(const Quaternion&) const = default;
};

}  // namespace engine
