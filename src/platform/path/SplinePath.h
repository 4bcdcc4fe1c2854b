#pragma once
// A closed road curve through control points (centripetal Catmull-Rom), sampled once into an
// arc-length table so followers can ask "where am I after d metres" many times a frame cheaply.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/path/EndOfPath.h"

namespace engine {

class SplinePath {
 public:
  SplinePath() = default;

  // Builds the loop through `points`, closing from the last back to the first. Consecutive repeats
  // (including last == first) are dropped because they carry no shape and would divide by zero in
  // the knot spacing. Fails, leaving an empty path and a reason in BuildError(), on fewer than 3
  // distinct points, non-finite coordinates, or a non-positive / non-finite spacing. A spacing so
  // fine that the table would exceed MaxSamples is coarsened to fit rather than rejected.
  bool Build(std::span<const Vector3> points, float sampleSpacing = 0.5f);

  float Length() const { return length_; }
  bool Empty() const { return length_ <= 0.0f; }

  // Queries fold distance / Length() with FoldFraction, then read the table at that arc length.
  // An empty path gives the zero vector, or the identity rotation.
  Vector3 PointAtDistance(float distance, EndOfPath mode) const;
  // Unit tangent in the direction of increasing distance.
  Vector3 DirectionAtDistance(float distance, EndOfPath mode) const;
  // Horizontal unit vector to the right of travel: normalize(Cross(up, direction)).
  Vector3 NormalAtDistance(float distance, EndOfPath mode) const;
  // LookRotation(direction, normal): z along travel, y to the right.
  Quaternion RotationAtDistance(float distance, EndOfPath mode) const;

  // Distance along the path of the point on it nearest to `point` (linear in the sample count;
  // meant for tools and tests, not per-frame use). 0 on an empty path or a non-finite point.
  float ClosestDistanceTo(Vector3 point) const;

  // Reads a fraction of the length under an end mode:
  //   Loop    - negative f is raised by ceil(|f|), then taken modulo 1 (1.3 -> 0.3, -0.1 -> 0.9).
  //   Reverse - ping-pong between 0 and 1 with period 2, mirrored for negatives (1.7 -> 0.3).
  //   Stop    - clamped to [0, 1].
  // NaN reads as 0; infinities clamp under Stop and read as 0 otherwise, since they have no place
  // in a cycle. A mode value outside the enum is read as Stop, the one that cannot run away.
  static float FoldFraction(float f, EndOfPath mode);

  // The points the curve passes through, after dropping consecutive repeats.
  const std::vector<Vector3>& ControlPoints() const { return controlPoints_; }
  // Samples around the loop (the closing sample, a copy of the first, is not counted).
  size_t SampleCount() const { return samples_.empty() ? 0 : samples_.size() - 1; }
  // Why the last Build failed; empty after a successful one.
  std::string_view BuildError() const { return buildError_; }

  static constexpr size_t MaxSamples = size_t{1} << 18;

 private:
  struct Lookup {
    size_t index;  // sample at or before the arc length
    float t;       // fraction of the way to the next sample
  };
  Lookup Locate(float distance, EndOfPath mode) const;
  void Clear();

  std::vector<Vector3> controlPoints_;
  // One entry per sample plus a closing copy of the first at samples_.back().distance == length_,
  // so every lookup has a "next" sample without wrapping. A sample's arc length, point and frame
  // lie together: a lookup reads two neighbouring samples, a line or two, where four parallel
  // arrays took a line each (riders spread along the road share none of them).
  struct Sample {
    float distance;
    Vector3 position;
    Vector3 direction;
    Vector3 normal;
  };
  std::vector<Sample> samples_;
  // For each of as many equal stretches of arc length as there are samples, the last sample at or
  // before the stretch's start: a lookup starts there and steps a sample or two, instead of a
  // binary search whose branches riders spread along the whole road never predict.
  std::vector<uint32_t> stretchStarts_;
  float stretchesPerUnit_ = 0.0f;
  float length_ = 0.0f;
  std::string_view buildError_;
};

}  // namespace engine
