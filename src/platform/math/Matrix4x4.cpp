/*
 * Builds, combines, applies and inverts 4x4 transforms for column vectors, with translation in
 * column 3 and the elements stored column by column. In a product the right-hand matrix therefore
 * acts first: projection * view * model takes a model point to clip space. LookAt produces a view
 * space with z growing ahead of the camera, and Perspective and Ortho map near to -1 and far to 1
 * along that z. Determinant and the inverses share one cofactor routine. Bad projection input logs
 * a warning and yields identity, while a singular matrix yields no inverse.
 */
#include "platform/math/Matrix4x4.h"
#include "platform/base/Log.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace engine {

namespace {

// Cofactor expansion in double: float would lose several digits on the 2x2 sub-determinants of
// a projection times a view matrix.
struct Inversion {
  // The adjugate, in the same storage order as the input; it becomes the inverse only once divided
  // by det.
  double inv[16];
  double det;
};

// The flat indices work for row or column storage alike, because the inverse of a transpose is the
// transpose of the inverse. No division happens here, so a singular input is fine.
Inversion Cofactors(const float* f) {
  double a[16];
  for (int i = 0; i < 16; ++i) a[i] = f[i];
  Inversion r{};
  double* inv = r.inv;
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
  // Expands along the first four stored elements, reusing cofactors already computed above.
  r.det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  return r;
}

// Rotation part of a unit quaternion, written into the upper 3x3 of `r`.
void WriteRotation(Matrix4x4& r, Quaternion q) {
  // A quaternion of another length would otherwise mix scale or skew into the rotation. Row 3 and
  // column 3 are not written, so callers start from Identity.
  q = q.Normalized();
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  // A quarter turn about z has z = w = 0.7071, so zz = wz = 0.5. The first column becomes (0, 1,
  // 0), taking +X to +Y.
  r(0, 0) = 1.0f - 2.0f * (yy + zz);
  r(0, 1) = 2.0f * (xy - wz);
  r(0, 2) = 2.0f * (xz + wy);
  r(1, 0) = 2.0f * (xy + wz);
  r(1, 1) = 1.0f - 2.0f * (xx + zz);
  r(1, 2) = 2.0f * (yz - wx);
  r(2, 0) = 2.0f * (xz - wy);
  r(2, 1) = 2.0f * (yz + wx);
  r(2, 2) = 1.0f - 2.0f * (xx + yy);
}

bool AllFinite(std::initializer_list<float> values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 r = Identity();
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  Matrix4x4 r = Identity();
  WriteRotation(r, q);
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  // Only the diagonal is set, so this relies on a default-constructed matrix being all zeros.
  Matrix4x4 r;
  r(0, 0) = s.x;
  r(1, 1) = s.y;
  r(2, 2) = s.z;
  r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4x4 r = Identity();
  WriteRotation(r, rotation);
  // Scaling the columns equals multiplying by Scale on the right, so scale acts before rotation.
  // With scale x = 2, a quarter turn about z and position (5, 0, 0), the point (1, 0, 0) goes to
  // (0, 2, 0) and then (5, 2, 0).
  for (int row = 0; row < 3; ++row) {
    r(row, 0) *= scale.x;
    r(row, 1) *= scale.y;
    r(row, 2) *= scale.z;
  }
  r(0, 3) = position.x;
  r(1, 3) = position.y;
  r(2, 3) = position.z;
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  // Built in a separate matrix, so assigning the product back to an operand cannot disturb
  // elements still to be read.
  Matrix4x4 r;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, col);
      r(row, col) = s;
    }
  }
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Matrix4x4& a = *this;
  Vector3 r{a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
  // For a Perspective matrix w is the point's z, and dividing by it makes distant things smaller.
  // For translation, rotation and scale w is 1. When w is 0 the undivided sums are returned
  // instead of infinities.
  float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
  return w != 0.0f ? r / w : r;
}

// Skips row 3 and the divide, so it agrees with MultiplyPoint only when that row is (0, 0, 0, 1).
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out column 3, so translation does not affect directions; scale still changes their
// length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
  }
  return r;
}

// The narrowing to float can lose very small or large determinants, so TryInverse tests the double
// value instead.
float Matrix4x4::Determinant() const { return static_cast<float>(Cofactors(m).det); }

std::optional<Matrix4x4> Matrix4x4::TryInverse() const {
  Inversion c = Cofactors(m);
  // Judge singularity against the largest determinant columns of these lengths could have
  // (Hadamard's bound), so uniformly tiny or huge but well-shaped matrices still invert.
  double bound = 1.0;
  // A uniform Scale of 0.001 has a determinant of 1e-9, but its column lengths 0.001, 0.001, 0.001
  // and 1 give the same bound. The ratio is 1, so it inverts.
  for (int col = 0; col < 4; ++col) {
    double sq = 0.0;
    for (int row = 0; row < 4; ++row) {
      double v = m[col * 4 + row];
      sq += v * v;
    }
    bound *= std::sqrt(sq);
  }
  // Written as a negated greater-than so that a zero column, where both sides are 0, and a NaN
  // bound are rejected too.
  if (!std::isfinite(c.det) || !(std::fabs(c.det) > 1e-6 * bound)) return std::nullopt;
  Matrix4x4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(c.inv[i] / c.det);
  return r;
}

// The zero matrix marks failure, and MultiplyPoint through it gives the zero vector for finite
// points. Callers that must tell failure apart use TryInverse.
Matrix4x4 Matrix4x4::Inverse() const { return TryInverse().value_or(Zero()); }

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  if (!AllFinite({fovYDegrees, aspect, zNear, zFar}) || !(fovYDegrees > 0.0f) || !(fovYDegrees < 180.0f) ||
      !(aspect > 0.0f) || !(zNear > 0.0f) || !(zFar > zNear)) {
    Log::Warning(
        Log::Format("Matrix4x4::Perspective: need 0 < fovY < 180, aspect > 0 and 0 < near < far "
                    "(got fovY=%g aspect=%g near=%g far=%g); using identity",
                    fovYDegrees, aspect, zNear, zFar));
    return Identity();
  }
  // The cotangent of half the vertical angle: 90 degrees gives 1, and with aspect 2 the x scale is
  // 0.5.
  double f = 1.0 / std::tan(fovYDegrees * 0.5 * (static_cast<double>(Mathf::Pi) / 180.0));
  double n = zNear, fa = zFar;
  Matrix4x4 r;
  r(0, 0) = static_cast<float>(f / aspect);
  r(1, 1) = static_cast<float>(f);
  // z_ndc = (A z + B) / z with A near + B = -near and A far + B = far.
  r(2, 2) = static_cast<float>((fa + n) / (fa - n));
  // With near 1 and far 3, A = 2 and B = -3. Depth 1 maps to -1, depth 3 to 1, and depth 2 to 0.5,
  // so precision gathers near the camera.
  r(2, 3) = static_cast<float>(-2.0 * fa * n / (fa - n));
  // Copies view-space z into w for MultiplyPoint's divide; r(3, 3) must stay 0.
  r(3, 2) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  // Only equal bounds are refused, because they would divide by zero. Swapped bounds are accepted
  // and mirror that axis.
  if (!AllFinite({left, right, bottom, top, zNear, zFar}) || left == right || bottom == top || zNear == zFar) {
    Log::Warning(
        Log::Format("Matrix4x4::Ortho: need finite bounds with left != right, bottom != top and "
                    "near != far (got %g %g %g %g %g %g); using identity",
                    left, right, bottom, top, zNear, zFar));
    return Identity();
  }
  Matrix4x4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = 2.0f / (zFar - zNear);
  // Moves the middle of the range to 0: left 0 and right 4 give scale 0.5 and offset -1, so 0 maps
  // to -1 and 4 to 1.
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
  Quaternion q = Quaternion::LookRotation(target - eye, up);
  Vector3 right = q * Vector3::Right();
  Vector3 u = q * Vector3::Up();
  Vector3 forward = q * Vector3::Forward();
  // Rows are the camera axes (the transposed rotation), then the eye moved to the origin.
  Matrix4x4 r = Identity();
  // Forward fills row 2, which makes view-space z the distance ahead of the eye that Perspective
  // divides by.
  const Vector3 axes[3] = {right, u, forward};
  for (int row = 0; row < 3; ++row) {
    r(row, 0) = axes[row].x;
    r(row, 1) = axes[row].y;
    r(row, 2) = axes[row].z;
    // The offset is the eye measured along each axis, negated. An eye at (0, 0, -10) facing +Z
    // gets 10 in row 2, so the world origin lands at depth 10 and the eye at 0.
    r(row, 3) = -Vector3::Dot(axes[row], eye);
  }
  return r;
}

}  // namespace engine
