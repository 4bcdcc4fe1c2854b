/*
 * Collects instanced draws in one static queue: a list of calls and one flat matrix array, where
 * each call records its range by first index and count. A submission empties the queue when the
 * frame number has changed since the last one, then appends. ThisFrame compares the same number,
 * and the calls it returns are passed to Matrices to get their placements.
 */
#include "platform/render/InstancedDraws.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/runtime/World.h"

namespace engine {
namespace {

struct Queue {
  uint64_t frame = 0;
  std::vector<InstancedDraws::Call> calls;
  std::vector<Matrix4x4> matrices;
};

// Built on first use, so it is ready whenever the first submission or clear comes, even during
// static initialisation.
Queue& TheQueue() {
  static Queue queue;
  return queue;
}

// The frame count starts again in a new world: lists queued under an old world's frame numbers
// must go.
const World::HookRegistrar registrar(&InstancedDraws::Clear, nullptr);

}  // namespace

void InstancedDraws::BeginFrameIfNew() {
  Queue& q = TheQueue();
  const uint64_t frame = Time::FrameCount();
  if (q.frame == frame) return;
  q.frame = frame;
  q.calls.clear();
  q.matrices.clear();
}

bool InstancedDraws::DrawMeshInstanced(const std::shared_ptr<const engine::Mesh>& mesh,
                                       const std::shared_ptr<engine::Material>& material,
                                       std::span<const Matrix4x4> matrices, bool castShadows, bool receiveShadows,
                                       int layer) {
  if (!mesh || !material) {
    Log::Error("DrawMeshInstanced: no mesh or no material; nothing drawn");
    return false;
  }
  if (matrices.size() > kMaxInstancesPerCall) {
    Log::Error("DrawMeshInstanced: " + std::to_string(matrices.size()) + " copies of '" + mesh->Name +
               "' in one call, more than the limit of " + std::to_string(kMaxInstancesPerCall) + "; nothing drawn");
    return false;
  }
  BeginFrameIfNew();
  Queue& q = TheQueue();
  Call& call = q.calls.emplace_back();
  call.Mesh = mesh;
  call.Material = material;
  // Read before the insert below, so it marks where this list starts: with 10 matrices queued, a
  // list of 4 gets First 10 and Count 4.
  call.First = q.matrices.size();
  call.Count = matrices.size();
  call.CastShadows = castShadows;
  call.ReceiveShadows = receiveShadows;
  call.Layer = layer;
  q.matrices.insert(q.matrices.end(), matrices.begin(), matrices.end());
  return true;
}

// The span points into the queue, so a later submission or Clear can invalidate it; the same holds
// for Matrices.
std::span<const InstancedDraws::Call> InstancedDraws::ThisFrame() {
  const Queue& q = TheQueue();
  // A frame with no submission leaves the old calls in place, so the frame number decides, not the
  // list.
  if (q.frame != Time::FrameCount()) return {};
  return q.calls;
}

std::span<const Matrix4x4> InstancedDraws::Matrices(const Call& call) {
  const Queue& q = TheQueue();
  if (call.First + call.Count > q.matrices.size()) return {};
  return std::span<const Matrix4x4>(q.matrices).subspan(call.First, call.Count);
}

void InstancedDraws::Clear() {
  Queue& q = TheQueue();
  q.calls.clear();
  q.matrices.clear();
}

}  // namespace engine
