#pragma once
// A value animated over time by keyframes joined with cubic Hermite segments: tweens, fades,
// recoil and camera shake envelopes.
#include <initializer_list>
#include <vector>

namespace engine {

// Tangents are slopes in value per unit time. An infinite tangent makes its segment a step that
// holds the left key's value until the right key.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class Curve {
 public:
  Curve() = default;
  // Adds each key as AddKey would, skipping (with a message) the ones it would reject.
  Curve(std::initializer_list<Keyframe> keys);

  // Inserts the key in time order and returns its index. Returns -1, printing why and leaving
  // the curve as it was, when time or value is not finite, a tangent is NaN, or a key already
  // sits at that time.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }
  // False when index is out of range.
  bool RemoveKey(int index);
  const std::vector<Keyframe>& Keys() const { return keys_; }

  // Hermite between the keys either side of t, using the left key's outTangent and the right
  // key's inTangent; the end values hold outside the keyed range. An empty curve gives 0.
  float Evaluate(float t) const;
  // Time of the last key (0 when empty): how long a curve that starts at 0 runs.
  float Length() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  // Straight line from (t0, v0) to (t1, v1): both tangents are the slope.
  static Curve Linear(float t0, float v0, float t1, float v1);
  // Flat at both ends, S-shaped between: both tangents are 0.
  static Curve EaseInOut(float t0, float v0, float t1, float v1);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
