/*
 * Scatters mesh copies along a looping road once, then picks what to draw by distance.
 * OnFirstFrame checks the settings, fixes a random count per segment and calls GenerateMatrices,
 * which fills one list of matrices per segment. Tick folds the follower's distance into the path
 * length, asks SegmentsFor for a window of three segments and hands their lists to Draw. The
 * per-segment vectors share one index and must stay the same length.
 */
#include "track/InstancedSpawner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/runtime/Fields.h"
#include "platform/render/InstancedDraws.h"
#include "platform/base/Log.h"
#include "platform/services/Random.h"

namespace game {

using engine::EndOfPath;

void InstancedSpawner::OnFirstFrame() {
  PathFollower* follower = PlayerPath.Get();
  engine::RoadPath* path = follower ? follower->Path.Get() : nullptr;
  if (!path || path->IsEmpty() || !OrigMesh || !OrigMaterial) {
    SetEnabled(false);
    return;
  }
  _path = path;
  if (Segments < 1) {
    engine::Log::Warning("InstancedSpawner: Segments " + std::to_string(Segments) + " read as 1");
    Segments = 1;
  }
  // Each segment must fit one instanced draw call.
  const int32_t limit = static_cast<int32_t>(engine::InstancedDraws::kMaxInstancesPerCall);
  // The maximum is excluded from the draw, so limit + 1 still yields at most limit copies, while
  // the minimum can itself be drawn and must not pass limit.
  if (MaxObjectsPerSegment > limit + 1 || MinObjectsPerSegment > limit) {
    engine::Log::Warning("InstancedSpawner: copies per segment kept within the limit of " + std::to_string(limit));
    MaxObjectsPerSegment = std::min(MaxObjectsPerSegment, limit + 1);
    MinObjectsPerSegment = std::min(MinObjectsPerSegment, limit);
  }
  const size_t count = static_cast<size_t>(Segments);
  _segmentStarts.assign(count, 0.0f);
  _instanceMatrices.assign(count, {});
  _segmentCounts.assign(count, 0);
  for (size_t i = 0; i < count; ++i) {
    // A negative draw becomes 0, since the cast to size_t below would turn it into a huge
    // reservation.
    const int32_t n = std::max(0, engine::Random::Range(MinObjectsPerSegment, MaxObjectsPerSegment));
    _segmentCounts[i] = n;
    _instanceMatrices[i].reserve(static_cast<size_t>(n));
  }
  GenerateMatrices();
}

void InstancedSpawner::GenerateMatrices() {
  const engine::RoadPath* path = _path.Get();
  // _path is set in OnFirstFrame, so a call before that changes nothing.
  if (!path) return;
  _length = path->Length();
  const float s = _length / static_cast<float>(Segments);
  auto place = [&](std::vector<engine::Matrix4x4>& list, float d, float side) {
    const float r = engine::Random::Range(SpawnAreaFromCenter.x, SpawnAreaFromCenter.y);
    const engine::Vector3 position =
        path->PointAtDistance(d, EndOfPath::Loop) + path->NormalAtDistance(d, EndOfPath::Loop) * (side * r);
    const float a = engine::Random::Range(0.0f, 360.0f);
    const float k = engine::Random::Range(ScaleRange.x, ScaleRange.y);
    const engine::Quaternion rotation =
        path->RotationAtDistance(d, EndOfPath::Loop) * engine::Quaternion::Euler(a, 0.0f, 90.0f);
    list.push_back(engine::Matrix4x4::TRS(position, rotation, {k, k, k}));
  };
  for (size_t i = 0; i < _instanceMatrices.size(); ++i) {
    const float start = s * static_cast<float>(i);
    _segmentStarts[i] = start;
    std::vector<engine::Matrix4x4>& list = _instanceMatrices[i];
    list.clear();
    const int32_t n = _segmentCounts[i];
    if (n <= 0) continue;
    // Copies are split between the two sides, so each side steps twice the average gap. For s = 10
    // and n = 5, spacing is 4: h = 2 copies stand at 0 and 4 on one side, the other three at 0, 4
    // and 8, still inside the segment.
    const float spacing = (s / static_cast<float>(n)) * 2.0f;
    const int32_t h = n / 2;
    for (int32_t j = 0; j < h; ++j) place(list, start + spacing * static_cast<float>(j), 1.0f);
    for (int32_t j = 0; j < n - h; ++j) place(list, start + spacing * static_cast<float>(j), -1.0f);
  }
}

// Finds the first start at or beyond x and steps back one. With starts 0, 10, .. 990, x = 25 finds
// index 3 and gives {2, 3, 4}; x = 995 finds none and gives {99, 0, 1}.
std::array<int32_t, 3> InstancedSpawner::SegmentsFor(float x) const {
  const int32_t count = static_cast<int32_t>(_segmentStarts.size());
  if (count == 0) return {0, 0, 0};
  int32_t i = 0;
  int32_t current = count - 1;
  const auto found =
      std::find_if(_segmentStarts.begin(), _segmentStarts.end(), [x](float start) { return x <= start; });
  if (found != _segmentStarts.end()) {
    i = static_cast<int32_t>(found - _segmentStarts.begin());
    current = i == 0 ? count - 1 : i - 1;
  }
  return {current, i, (i + 1) % count};
}

void InstancedSpawner::Draw(int32_t segment) const {
  const std::vector<engine::Matrix4x4>& list = _instanceMatrices[static_cast<size_t>(segment)];
  engine::InstancedDraws::DrawMeshInstanced(OrigMesh, OrigMaterial, list, CastShadows, true, 0);
}

void InstancedSpawner::Tick() {
  const PathFollower* follower = PlayerPath.Get();
  // A zero length would make fmod return NaN, and empty starts mean OnFirstFrame has not built the
  // segments.
  if (!follower || _segmentStarts.empty() || _length <= 0.0f) return;
  // Keeps the sign of the sum, as the window search expects (a negative x reads as the last segment).
  const float x = std::fmod(ForwardOffset + follower->DistanceTravelled, _length);
  const std::array<int32_t, 3> window = SegmentsFor(x);
  // On a path of fewer than three segments the window repeats itself: draw each list once.
  Draw(window[0]);
  if (window[1] != window[0]) Draw(window[1]);
  if (window[2] != window[0] && window[2] != window[1]) Draw(window[2]);
}

void InstancedSpawner::Fields(engine::FieldVisitor& v) {
  v.Reference("PlayerPath", PlayerPath, engine::kRequired);
  v.Reference("OrigMesh", OrigMesh, engine::kRequired);
  v.Reference("OrigMaterial", OrigMaterial, engine::kRequired);
}

}  // namespace game
