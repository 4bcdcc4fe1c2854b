#include "platform/path/SplinePath.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Points nearer than this are the same point: a repeat carries no shape and would give a zero knot
// interval in the centripetal parametrisation.
constexpr float kSamePointSqr = 1e-12f;
// A direction whose horizontal part is shorter than this is treated as vertical, where
// Cross(up, direction) stops meaning "to the right".
constexpr float kVerticalEpsilon = 1e-3f;
// Dense steps per output sample when measuring a segment before placing samples evenly along it.
constexpr size_t kMeasureStepsPerSample = 8;
constexpr size_t kMinMeasureSteps = 32;

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// One span of the curve as a cubic in t on [0, 1]: ((a t + b) t + c) t + d.
struct Cubic {
  Vector3 a, b, c, d;

  Vector3 Point(float t) const { return ((a * t + b) * t + c) * t + d; }
  Vector3 Derivative(float t) const { return (a * (3.0f * t) + b * 2.0f) * t + c; }
};

// Centripetal Catmull-Rom from p1 to p2 written in Hermite form: the end tangents of the
// non-uniform spline, rescaled from knot time to t in [0, 1]. Knot intervals are |chord|^0.5,
// which is what keeps the curve free of cusps and self-intersections inside a span.
Cubic CentripetalSpan(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
  auto knot = [](Vector3 from, Vector3 to) { return std::sqrt(Vector3::Distance(from, to)); };
  float dt0 = knot(p0, p1);
  float dt1 = knot(p1, p2);
  float dt2 = knot(p2, p3);
  Vector3 m1 = ((p1 - p0) / dt0 - (p2 - p0) / (dt0 + dt1) + (p2 - p1) / dt1) * dt1;
  Vector3 m2 = ((p2 - p1) / dt1 - (p3 - p1) / (dt1 + dt2) + (p3 - p2) / dt2) * dt1;
  Cubic c;
  c.a = p1 * 2.0f - p2 * 2.0f + m1 + m2;
  c.b = p1 * -3.0f + p2 * 3.0f - m1 * 2.0f - m2;
  c.c = m1;
  c.d = p1;
  return c;
}

// v normalised when it is longer than minLength, otherwise `fallback`.
Vector3 NormalizedOr(Vector3 v, float minLength, Vector3 fallback) {
  float m = v.Magnitude();
  return (m > minLength && std::isfinite(m)) ? v / m : fallback;
}

// Blend of two unit vectors. When they nearly cancel (a normal flipping across a vertical stretch)
// the nearer one is kept instead of normalising noise.
Vector3 BlendUnit(Vector3 from, Vector3 to, float t) {
  return NormalizedOr(Vector3::LerpUnclamped(from, to, t), 1e-4f, t < 0.5f ? from : to);
}

// Why points and a spacing cannot make a path before they are even looked at, or null.
const char* InputError(std::span<const Vector3> points, float sampleSpacing) {
  if (!(std::isfinite(sampleSpacing) && sampleSpacing > 0.0f)) return "sample spacing must be a positive finite number";
  for (Vector3 p : points) {
    if (!IsFinite(p)) return "control points must have finite coordinates";
  }
  return nullptr;
}

bool SamePoint(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() <= kSamePointSqr; }

// The points without consecutive repeats, nor repeats of the first at the end (the loop closes
// there anyway).
std::vector<Vector3> WithoutRepeats(std::span<const Vector3> points) {
  std::vector<Vector3> pts;
  pts.reserve(points.size());
  for (Vector3 p : points) {
    if (pts.empty() || !SamePoint(p, pts.back())) pts.push_back(p);
  }
  while (pts.size() > 1 && SamePoint(pts.back(), pts.front())) pts.pop_back();
  return pts;
}

// Three points can still be only two places (A, B, A, B): whether some point is neither of the
// first two.
bool HasThirdPlace(const std::vector<Vector3>& pts) {
  for (size_t i = 2; i < pts.size(); ++i) {
    if (!SamePoint(pts[i], pts[0]) && !SamePoint(pts[i], pts[1])) return true;
  }
  return false;
}

// The loop's spans, each with a rough length from a fixed number of chords.
struct Spans {
  std::vector<Cubic> cubics;
  std::vector<float> roughLengths;
  float roughTotal = 0.0f;
};

Spans MeasureSpans(const std::vector<Vector3>& pts) {
  const size_t n = pts.size();
  Spans spans;
  spans.cubics.resize(n);
  spans.roughLengths.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Cubic& span = spans.cubics[i] =
        CentripetalSpan(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]);
    float len = 0.0f;
    Vector3 prev = span.d;
    for (size_t k = 1; k <= kMinMeasureSteps; ++k) {
      Vector3 p = span.Point(static_cast<float>(k) / kMinMeasureSteps);
      len += Vector3::Distance(prev, p);
      prev = p;
    }
    spans.roughLengths[i] = len;
    spans.roughTotal += len;
  }
  return spans;
}

// How many samples each span gets at the spacing: its rough length in spacings, at least one.
std::vector<size_t> SamplesPerSpan(const Spans& spans, float spacing) {
  std::vector<size_t> counts(spans.roughLengths.size());
  for (size_t i = 0; i < counts.size(); ++i) {
    counts[i] = static_cast<size_t>(std::max(1.0f, std::round(spans.roughLengths[i] / spacing)));
  }
  return counts;
}

// Appends `count` samples placed at equal arc length along the span, so table entries are evenly
// spread, each with the tangent from the span's derivative so it is exact at the sample. A zero
// derivative (points doubling back on a line) gives a zero direction, patched afterwards.
// `cumulative` is scratch space kept between spans.
void PlaceSamples(const Cubic& span, size_t count, float chord, std::vector<float>& cumulative,
                  std::vector<Vector3>& positions, std::vector<Vector3>& directions) {
  const size_t steps = std::max(kMinMeasureSteps, count * kMeasureStepsPerSample);
  cumulative.assign(steps + 1, 0.0f);
  Vector3 prev = span.d;
  for (size_t k = 1; k <= steps; ++k) {
    Vector3 p = span.Point(static_cast<float>(k) / static_cast<float>(steps));
    cumulative[k] = cumulative[k - 1] + Vector3::Distance(prev, p);
    prev = p;
  }
  const float spanLength = cumulative[steps];
  size_t k = 0;
  for (size_t j = 0; j < count; ++j) {
    float t = 0.0f;
    if (j > 0) {
      float target = spanLength * static_cast<float>(j) / static_cast<float>(count);
      while (k + 1 < steps && cumulative[k + 1] <= target) ++k;
      float step = cumulative[k + 1] - cumulative[k];
      float within = step > 0.0f ? Mathf::Clamp01((target - cumulative[k]) / step) : 0.0f;
      t = (static_cast<float>(k) + within) / static_cast<float>(steps);
    }
    positions.push_back(span.Point(t));
    directions.push_back(NormalizedOr(span.Derivative(t), chord * 1e-3f, Vector3::Zero()));
  }
}

// A zero direction takes the line through its neighbours, or failing that the one before it.
void PatchZeroDirections(const std::vector<Vector3>& positions, std::vector<Vector3>& directions, float spacing) {
  const size_t samples = positions.size();
  for (size_t s = 0; s < samples; ++s) {
    if (directions[s] != Vector3::Zero()) continue;
    Vector3 across = positions[(s + 1) % samples] - positions[(s + samples - 1) % samples];
    Vector3 previous = s > 0 ? directions[s - 1] : Vector3::Forward();
    directions[s] = NormalizedOr(across, spacing * 1e-3f, previous);
  }
}

// Each sample's normal: to the right of its direction, or where the direction is vertical the
// normal before it.
std::vector<Vector3> NormalsOf(const std::vector<Vector3>& directions) {
  std::vector<Vector3> normals;
  normals.reserve(directions.size() + 1);
  for (size_t s = 0; s < directions.size(); ++s) {
    Vector3 previous = s > 0 ? normals[s - 1] : Vector3::Right();
    normals.push_back(NormalizedOr(Vector3::Cross(Vector3::Up(), directions[s]), kVerticalEpsilon, previous));
  }
  return normals;
}

// The distance along the path to each sample, summed in double so thousands of short steps do not
// drift.
std::vector<float> DistancesAlong(const std::vector<Vector3>& positions) {
  std::vector<float> distances(positions.size());
  distances[0] = 0.0f;
  double run = 0.0;
  for (size_t s = 1; s < positions.size(); ++s) {
    run += Vector3::Distance(positions[s - 1], positions[s]);
    distances[s] = static_cast<float>(run);
  }
  return distances;
}

// For each stretch of equal length, the last sample at or before its start.
std::vector<uint32_t> StretchStarts(const std::vector<float>& distances, size_t stretches, float stretchesPerUnit) {
  std::vector<uint32_t> starts(stretches + 1);
  for (size_t k = 0, i = 0; k <= stretches; ++k) {
    const float start = static_cast<float>(k) / stretchesPerUnit;
    while (i + 1 < distances.size() && distances[i + 1] <= start) ++i;
    starts[k] = static_cast<uint32_t>(i);
  }
  return starts;
}

}  // namespace

void SplinePath::Clear() {
  controlPoints_.clear();
  samples_.clear();
  stretchStarts_.clear();
  stretchesPerUnit_ = 0.0f;
  length_ = 0.0f;
}

bool SplinePath::Build(std::span<const Vector3> points, float sampleSpacing) {
  Clear();
  buildError_ = {};
  auto fail = [this](std::string_view why) {
    Clear();
    buildError_ = why;
    return false;
  };

  if (const char* error = InputError(points, sampleSpacing)) return fail(error);
  std::vector<Vector3> pts = WithoutRepeats(points);
  if (!HasThirdPlace(pts)) return fail("a closed path needs at least 3 distinct control points");
  if (pts.size() > MaxSamples / 2) return fail("too many control points");

  const size_t n = pts.size();
  const Spans spans = MeasureSpans(pts);
  if (!(std::isfinite(spans.roughTotal) && spans.roughTotal > 0.0f)) {
    return fail("control points are too far apart to measure");
  }
  // Coarsen the spacing if needed so the table stays bounded: rounding adds at most half a sample
  // per span, hence the headroom of n.
  const float spacing = std::max(sampleSpacing, spans.roughTotal / static_cast<float>(MaxSamples - n));
  const std::vector<size_t> counts = SamplesPerSpan(spans, spacing);
  size_t total = 0;
  for (size_t count : counts) total += count;

  std::vector<Vector3> positions;
  std::vector<Vector3> directions;
  positions.reserve(total + 1);
  directions.reserve(total + 1);
  std::vector<float> cumulative;
  for (size_t i = 0; i < n; ++i) {
    PlaceSamples(spans.cubics[i], counts[i], Vector3::Distance(pts[i], pts[(i + 1) % n]), cumulative, positions,
                 directions);
  }
  PatchZeroDirections(positions, directions, spacing);
  std::vector<Vector3> normals = NormalsOf(directions);

  // Closing copy of the first sample so the last stretch interpolates back to the start.
  const size_t samples = positions.size();
  positions.push_back(positions.front());
  directions.push_back(directions.front());
  normals.push_back(normals.front());

  const std::vector<float> distances = DistancesAlong(positions);
  length_ = distances.back();
  if (!(std::isfinite(length_) && length_ > 0.0f)) return fail("control points are too far apart to measure");
  stretchesPerUnit_ = static_cast<float>(samples) / length_;
  stretchStarts_ = StretchStarts(distances, samples, stretchesPerUnit_);
  samples_.resize(distances.size());
  for (size_t i = 0; i < samples_.size(); ++i) samples_[i] = {distances[i], positions[i], directions[i], normals[i]};

  controlPoints_ = std::move(pts);
  return true;
}

float SplinePath::FoldFraction(float f, EndOfPath mode) {
  if (std::isnan(f)) return 0.0f;
  switch (mode) {
    case EndOfPath::Loop:
      if (std::isinf(f)) return 0.0f;
      if (f < 0.0f) f += std::ceil(-f);
      // Adding a whole number can round up to exactly 1 (f = -1e-9); fmod sends that to 0.
      return std::fmod(f, 1.0f);
    case EndOfPath::Reverse: {
      if (std::isinf(f)) return 0.0f;
      float g = std::fmod(std::fabs(f), 2.0f);
      return g > 1.0f ? 2.0f - g : g;
    }
    case EndOfPath::Stop:
    default: return Mathf::Clamp01(f);
  }
}

SplinePath::Lookup SplinePath::Locate(float distance, EndOfPath mode) const {
  const float s = FoldFraction(distance / length_, mode) * length_;
  size_t index;
  if (s >= 0.0f) {
    // The last sample at or before s, as a binary search would find it; the walks make the
    // answer exact whatever the rounding of the stretch.
    const size_t last = samples_.size() - 1;
    index = stretchStarts_[std::min(static_cast<size_t>(s * stretchesPerUnit_), stretchStarts_.size() - 1)];
    while (index > 0 && samples_[index].distance > s) --index;
    while (index < last && samples_[index + 1].distance <= s) ++index;
  } else {  // not a number
    auto it = std::upper_bound(samples_.begin(), samples_.end(), s,
                               [](float v, const Sample& sample) { return v < sample.distance; });
    index = it == samples_.begin() ? 0 : static_cast<size_t>(it - samples_.begin()) - 1;
  }
  index = std::min(index, samples_.size() - 2);
  const Sample& from = samples_[index];
  const Sample& to = samples_[index + 1];
  float span = to.distance - from.distance;
  float t = span > 0.0f ? Mathf::Clamp01((s - from.distance) / span) : 0.0f;
  return {index, t};
}

Vector3 SplinePath::PointAtDistance(float distance, EndOfPath mode) const {
  if (Empty()) return Vector3::Zero();
  Lookup at = Locate(distance, mode);
  return Vector3::LerpUnclamped(samples_[at.index].position, samples_[at.index + 1].position, at.t);
}

Vector3 SplinePath::DirectionAtDistance(float distance, EndOfPath mode) const {
  if (Empty()) return Vector3::Zero();
  Lookup at = Locate(distance, mode);
  return BlendUnit(samples_[at.index].direction, samples_[at.index + 1].direction, at.t);
}

Vector3 SplinePath::NormalAtDistance(float distance, EndOfPath mode) const {
  if (Empty()) return Vector3::Zero();
  Lookup at = Locate(distance, mode);
  return BlendUnit(samples_[at.index].normal, samples_[at.index + 1].normal, at.t);
}

Quaternion SplinePath::RotationAtDistance(float distance, EndOfPath mode) const {
  if (Empty()) return Quaternion::Identity();
  Lookup at = Locate(distance, mode);
  Vector3 direction = BlendUnit(samples_[at.index].direction, samples_[at.index + 1].direction, at.t);
  Vector3 normal = BlendUnit(samples_[at.index].normal, samples_[at.index + 1].normal, at.t);
  return Quaternion::LookRotation(direction, normal);
}

float SplinePath::ClosestDistanceTo(Vector3 point) const {
  if (Empty() || !IsFinite(point)) return 0.0f;
  float best = INFINITY;
  float bestDistance = 0.0f;
  for (size_t s = 0; s + 1 < samples_.size(); ++s) {
    Vector3 a = samples_[s].position;
    Vector3 ab = samples_[s + 1].position - a;
    float sq = ab.SqrMagnitude();
    float t = sq > 0.0f ? Mathf::Clamp01(Vector3::Dot(point - a, ab) / sq) : 0.0f;
    float d2 = (point - (a + ab * t)).SqrMagnitude();
    if (d2 < best) {
      best = d2;
      bestDistance = Mathf::LerpUnclamped(samples_[s].distance, samples_[s + 1].distance, t);
    }
  }
  // The closing sample is the start again.
  return bestDistance >= length_ ? 0.0f : bestDistance;
}

}  // namespace engine
