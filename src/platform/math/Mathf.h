#pragma once
// Scalar helpers with the game's conventions: interpolation clamps its factor to [0, 1] and
// rounding sends halves to the even neighbour.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::Mathf {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Epsilon = 1e-6f;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

// Clamped: t outside [0, 1] is read as its nearest end.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

// Moves current towards target by at most maxDelta, never overshooting.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// Rounds to the nearest integer; an exact half goes to the even neighbour (2.5 -> 2, -0.5 -> 0).
inline float Round(float v) { return std::nearbyint(v); }
// Saturates outside the int32 range and reads NaN as 0: a plain cast would be undefined there.
inline int32_t RoundToInt(float v) {
  float r = std::nearbyint(v);
  if (std::isnan(r)) return 0;
  if (r >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

// v folded into [0, length). Rounding can land exactly on length (e.g. a tiny negative v), which
// is the same place as 0, so it is folded back. A length that is not positive gives 0.
inline float Repeat(float v, float length) {
  if (!(length > 0.0f)) return 0.0f;
  float r = Clamp(v - std::floor(v / length) * length, 0.0f, length);
  return r >= length ? 0.0f : r;
}
// v running back and forth between 0 and length, with period 2 * length.
inline float PingPong(float v, float length) {
  v = Repeat(v, length * 2.0f);
  return length - std::fabs(v - length);
}

inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}

inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

inline float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

}  // namespace engine::Mathf
