#pragma once
// A 4x4 float transform for column vectors (M * v), stored column-major so the renderer can hand
// m straight to OpenGL: element (row, col) lives at m[col * 4 + row].
#include <optional>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

struct Matrix4x4 {
  float m[16] = {};  // default-constructed matrices are all zero

  constexpr Matrix4x4() = default;

  static constexpr Matrix4x4 Zero() { return {}; }
  static constexpr Matrix4x4 Identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
  }

  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }
  const float* Data() const { return m; }

  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion q);  // q need not be unit length; it is normalised
  static Matrix4x4 Scale(Vector3 s);
  // Scale, then rotate, then translate: the usual local-to-parent transform.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

  Matrix4x4 operator*(const Matrix4x4& o) const;
  // Full transform with the divide by w, for projections. A w of exactly 0 (a point on the
  // camera plane) is returned undivided instead of as infinities.
  Vector3 MultiplyPoint(Vector3 p) const;
  // Faster path for affine matrices: ignores the bottom row.
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  // Directions: rotation and scale only, no translation.
  Vector3 MultiplyVector(Vector3 v) const;

  Matrix4x4 Transpose() const;
  float Determinant() const;
  // Inverse of a general 4x4. A singular (or numerically near-singular) matrix has none and
  // yields the zero matrix; use TryInverse to tell that case apart.
  Matrix4x4 Inverse() const;
  std::optional<Matrix4x4> TryInverse() const;

  // Projections for the game's left-handed camera space (x right, y up, +z forward) that come
  // out ready for OpenGL clip space: w_clip = +z_camera, so a point in front of the camera has
  // positive w, and NDC z runs from -1 at the near plane to +1 at the far plane. Classic GL
  // matrices negate z because their camera looks down -z; ours looks down +z, so no negation
  // and no mirroring happen and screen winding matches the winding seen from the camera.
  // Bad parameters print a message to stderr and return the identity.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // View matrix (world to camera) for a camera at `eye` looking at `target`, its up as close to
  // `up` as possible. It is the inverse of TRS(eye, LookRotation(target - eye, up), One).
  static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::Up());

  bool operator==(const Matrix4x4&) const = default;
};

}  // namespace engine
