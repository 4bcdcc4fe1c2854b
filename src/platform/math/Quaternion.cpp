#include "platform/math/Quaternion.h"

#include <cmath>

namespace engine {

namespace {

// The conversions below run in double: the float inputs are exact in double, so the only float
// rounding left is the final store, which keeps Euler round trips tight near gimbal lock and
// small angles measurable.
struct DQuat {
  double x, y, z, w;
};

DQuat ToDouble(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

Quaternion ToFloat(const DQuat& q) {
  return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

double Norm(const DQuat& q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }

DQuat Mul(const DQuat& a, const DQuat& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Scales q to unit length; false (q untouched) when it has no direction: zero or not finite.
bool NormalizeInPlace(DQuat& q) {
  double n = Norm(q);
  if (!(n > 1e-30) || !std::isfinite(n)) return false;
  q = {q.x / n, q.y / n, q.z / n, q.w / n};
  return true;
}

DQuat AxisAngleRad(double radians, double ax, double ay, double az) {
  double s = std::sin(radians * 0.5);
  return {ax * s, ay * s, az * s, std::cos(radians * 0.5)};
}

// Rotation whose matrix has the given orthonormal columns (right, up, forward).
Quaternion FromBasis(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
                     double m22) {
  DQuat q;
  double trace = m00 + m11 + m22;
  // Pick the largest component to divide by, so no branch divides by a tiny number.
  if (trace > 0.0) {
    double s = std::sqrt(trace + 1.0) * 2.0;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
  } else if (m00 > m11 && m00 > m22) {
    double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
  }
  if (!NormalizeInPlace(q)) return Quaternion::Identity();
  return ToFloat(q);
}

struct DVec {
  double x, y, z;
};

DVec ToDouble(Vector3 v) { return {v.x, v.y, v.z}; }
double DotD(const DVec& a, const DVec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
DVec CrossD(const DVec& a, const DVec& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double LengthD(const DVec& v) { return std::sqrt(DotD(v, v)); }
bool NormalizeInPlace(DVec& v) {
  double n = LengthD(v);
  if (!(n > 1e-30) || !std::isfinite(n)) return false;
  v = {v.x / n, v.y / n, v.z / n};
  return true;
}

// Relative rotation conj(a) * b on the shorter arc, with its angle in radians and unit axis.
// Returns false when a or b has no direction.
bool Relative(Quaternion a, Quaternion b, double& angle, DVec& axis) {
  DQuat da = ToDouble(a);
  DQuat db = ToDouble(b);
  if (!NormalizeInPlace(da) || !NormalizeInPlace(db)) return false;
  DQuat r = Mul({-da.x, -da.y, -da.z, da.w}, db);
  if (r.w < 0.0) r = {-r.x, -r.y, -r.z, -r.w};
  axis = {r.x, r.y, r.z};
  double s = LengthD(axis);
  // atan2 rather than acos(w): acos loses most of its precision for small angles.
  angle = 2.0 * std::atan2(s, r.w);
  if (s > 0.0) axis = {axis.x / s, axis.y / s, axis.z / s};
  return true;
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  const double k = static_cast<double>(Mathf::Pi) / 180.0;
  DQuat qx = AxisAngleRad(xDeg * k, 1.0, 0.0, 0.0);
  DQuat qy = AxisAngleRad(yDeg * k, 0.0, 1.0, 0.0);
  DQuat qz = AxisAngleRad(zDeg * k, 0.0, 0.0, 1.0);
  return ToFloat(Mul(Mul(qy, qx), qz));
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  DVec a = ToDouble(axis);
  if (!NormalizeInPlace(a)) return Identity();
  return ToFloat(AxisAngleRad(degrees * (static_cast<double>(Mathf::Pi) / 180.0), a.x, a.y, a.z));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  DVec f = ToDouble(forward);
  if (!NormalizeInPlace(f)) return Identity();
  DVec u0 = ToDouble(up);
  DVec r = CrossD(u0, f);
  // Up parallel to forward (or zero) leaves roll undefined; the shortest turn from +z keeps
  // the result continuous with looking almost straight along `up` from a level start.
  if (!(LengthD(r) > 1e-6 * LengthD(u0))) return FromToRotation(Vector3::Forward(), forward);
  NormalizeInPlace(r);
  DVec u = CrossD(f, r);
  return FromBasis(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  DVec a = ToDouble(from);
  DVec b = ToDouble(to);
  if (!NormalizeInPlace(a) || !NormalizeInPlace(b)) return Identity();
  double d = DotD(a, b);
  if (d < -1.0 + 1e-12) {
    // Opposite directions: any axis perpendicular to `from` gives a shortest (half) turn.
    DVec axis = CrossD({1.0, 0.0, 0.0}, a);
    if (LengthD(axis) < 1e-6) axis = CrossD({0.0, 1.0, 0.0}, a);
    NormalizeInPlace(axis);
    return ToFloat({axis.x, axis.y, axis.z, 0.0});
  }
  DVec c = CrossD(a, b);
  DQuat q{c.x, c.y, c.z, 1.0 + d};
  if (!NormalizeInPlace(q)) return Identity();
  return ToFloat(q);
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  return r.Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  double angle = 0.0;
  DVec axis{0.0, 0.0, 0.0};
  if (!Relative(from, to, angle, axis)) return to.Normalized();
  double maxRad = static_cast<double>(maxDegrees) * (static_cast<double>(Mathf::Pi) / 180.0);
  if (angle <= maxRad || angle == 0.0) return to.Normalized();
  if (!(maxRad > 0.0)) return from.Normalized();
  // Turning about the relative axis steps at a constant rate, which nlerp would not.
  DQuat base = ToDouble(from);
  NormalizeInPlace(base);
  DQuat step = AxisAngleRad(maxRad, axis.x, axis.y, axis.z);
  return ToFloat(Mul(base, step));
}

Quaternion Quaternion::Inverse(Quaternion q) {
  float n2 = Dot(q, q);
  if (!(n2 > 0.0f) || !std::isfinite(n2)) return Identity();
  return {-q.x / n2, -q.y / n2, -q.z / n2, q.w / n2};
}

float Quaternion::Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float Quaternion::Angle(Quaternion a, Quaternion b) {
  double angle = 0.0;
  DVec axis{0.0, 0.0, 0.0};
  if (!Relative(a, b, angle, axis)) return 0.0f;
  return static_cast<float>(angle * (180.0 / static_cast<double>(Mathf::Pi)));
}

Vector3 Quaternion::EulerAngles() const {
  DQuat q = ToDouble(*this);
  if (!NormalizeInPlace(q)) return Vector3::Zero();
  // Rotation matrix of q = qy * qx * qz, i.e. Ry * Rx * Rz:
  //   m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x, m10 = cos x sin z, m11 = cos x cos z.
  double m00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
  double m02 = 2.0 * (q.x * q.z + q.y * q.w);
  double m10 = 2.0 * (q.x * q.y + q.z * q.w);
  double m11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
  double m12 = 2.0 * (q.y * q.z - q.x * q.w);
  double m20 = 2.0 * (q.x * q.z - q.y * q.w);
  double m22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);

  double cosX = std::sqrt(m10 * m10 + m11 * m11);
  double ex = std::atan2(-m12, cosX);  // atan2 keeps x precise where asin would flatten near ±90
  double ey = 0.0;
  double ez = 0.0;
  if (cosX > 1e-9) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: y and z turn about the same axis, so put it all in y.
    ey = std::atan2(-m20, m00);
  }

  auto wrap = [](double radians) {
    double d = std::fmod(radians * (180.0 / static_cast<double>(Mathf::Pi)), 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    return f >= 360.0f ? 0.0f : f;  // a hair below 360 rounds up to 360 in float
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion Quaternion::Normalized() const {
  DQuat q = ToDouble(*this);
  if (!NormalizeInPlace(q)) return Identity();
  return ToFloat(q);
}

Quaternion Quaternion::operator*(Quaternion o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + w t + u x t with t = 2 (u x v), the expanded form of q v q* for a unit q.
  Vector3 u{x, y, z};
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

}  // namespace engine
