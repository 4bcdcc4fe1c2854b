/*
 * Stores keyframes sorted by time with no two at the same time, and evaluates the cubic Hermite
 * segment around a given time. AddKey is the gate that keeps this order, and the constructor,
 * Linear and EaseInOut all go through it. Evaluate depends on it for its binary search and for
 * dividing by the gap between keys.
 */
#include "platform/math/Curve.h"
#include "platform/base/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

Curve::Curve(std::initializer_list<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k);
}

int Curve::AddKey(Keyframe key) {
  if (!std::isfinite(key.time) || !std::isfinite(key.value) || std::isnan(key.inTangent) ||
      std::isnan(key.outTangent)) {
    Log::Warning(
        Log::Format("Curve::AddKey: rejected key (time=%g value=%g in=%g out=%g): time and value "
                    "must be finite and tangents not NaN",
                    key.time, key.value, key.inTangent, key.outTangent));
    return -1;
  }
  // The first key at or after the new time is both the only possible duplicate and the insertion
  // point.
  auto it =
      std::lower_bound(keys_.begin(), keys_.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time) {
    Log::Warning(Log::Format("Curve::AddKey: a key already exists at time %g; kept the old one", key.time));
    return -1;
  }
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

bool Curve::RemoveKey(int index) {
  if (index < 0 || index >= static_cast<int>(keys_.size())) return false;
  keys_.erase(keys_.begin() + index);
  return true;
}

float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  // NaN compares false everywhere, so it falls through to the first key rather than poisoning
  // the result.
  if (!(t > keys_.front().time)) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;

  // t lies strictly between the first and last times here, so right is neither begin nor end. On
  // an inner key's exact time, k0 is that key and s is 0.
  auto right = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *(right - 1);
  // Either side being infinite is enough to make a step. In the sum below, an infinite tangent
  // times a zero weight would give NaN.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

  float dt = k1.time - k0.time;
  // With flat keys (0, 0) and (2, 10), t = 0.5 gives s = 0.25 and h01 = 0.15625, so the result is
  // 1.5625.
  float s = (t - k0.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  // Tangents are per unit time; the basis runs over s in [0, 1], hence the dt.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  Curve c;
  if (t0 == t1) {
    c.AddKey(t0, v1);  // no span to slope over: the curve is the end value throughout
    return c;
  }
  float slope = (v1 - v0) / (t1 - t0);
  c.AddKey({t0, v0, slope, slope});
  c.AddKey({t1, v1, slope, slope});
  return c;
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
  Curve c;
  if (t0 == t1) {
    c.AddKey(t0, v1);
    return c;
  }
  c.AddKey({t0, v0, 0.0f, 0.0f});
  c.AddKey({t1, v1, 0.0f, 0.0f});
  return c;
}

}  // namespace engine
