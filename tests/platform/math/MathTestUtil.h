/*
 * The checks return an AssertionResult, so a test wraps them in EXPECT_TRUE and a failure prints
 * both values; the expected value goes first. The random helpers draw from a generator the caller
 * owns and advance it, so their results depend on its seed and on the order of the calls.
 */
#pragma once
// Tolerance checks shared by the math tests: vectors and colours component-wise, rotations by
// the angle between them (so q and -q count as equal).
#include <gtest/gtest.h>

#include <random>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine::mathtest {

inline ::testing::AssertionResult VecNear(Vector3 expected, Vector3 actual, float tol = 1e-5f) {
  // The tolerance is inclusive and applies to each component, not to the distance. A NaN component
  // makes its comparison false, so it counts as a failure.
  if (std::fabs(expected.x - actual.x) <= tol && std::fabs(expected.y - actual.y) <= tol &&
      std::fabs(expected.z - actual.z) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                       << ") got (" << actual.x << ", " << actual.y << ", " << actual.z << ") tol "
                                       << tol;
}

inline ::testing::AssertionResult SameRotation(Quaternion expected, Quaternion actual, float tolDegrees = 1e-3f) {
  // The angle is in degrees, as is the tolerance it is held against.
  float angle = Quaternion::Angle(expected, actual);
  if (angle <= tolDegrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " deg: expected (" << expected.x << ", "
                                       << expected.y << ", " << expected.z << ", " << expected.w << ") got ("
                                       << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ")";
}

inline ::testing::AssertionResult ColorNear(Color expected, Color actual, float tol = 1e-5f) {
  if (std::fabs(expected.r - actual.r) <= tol && std::fabs(expected.g - actual.g) <= tol &&
      std::fabs(expected.b - actual.b) <= tol && std::fabs(expected.a - actual.a) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "expected (" << expected.r << ", " << expected.g << ", " << expected.b << ", "
                                       << expected.a << ") got (" << actual.r << ", " << actual.g << ", " << actual.b
                                       << ", " << actual.a << ")";
}

// Uniformly distributed rotations (Shoemake), reproducible from the seed.
inline Quaternion RandomRotation(std::mt19937& rng) {
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  // The three draws happen in the order written, which keeps a seed's sequence fixed. The second
  // and third become angles over a full turn.
  float u1 = u(rng), u2 = u(rng) * 2.0f * Mathf::Pi, u3 = u(rng) * 2.0f * Mathf::Pi;
  // The squares of a and b add up to 1, which makes the quaternion unit length without
  // normalising: u1 = 0.25 gives a = 0.866 and b = 0.5.
  float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return {a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)};
}

inline Vector3 RandomVector(std::mt19937& rng, float range = 10.0f) {
  std::uniform_real_distribution<float> u(-range, range);
  // Braces evaluate their items from left to right, so x, y and z take successive draws. Function
  // arguments in parentheses would leave that order open.
  return {u(rng), u(rng), u(rng)};
}

}  // namespace engine::mathtest
