#pragma once
// Instanced mesh drawing for copies that are not scene objects: one mesh, one material and a
// list of placement matrices, drawn by the renderer in one call per list. A list is drawn in the
// frame it was submitted in only; the game submits again every frame it wants it seen.
//
// Copies are drawn with the front faces of an unmirrored object (no negative scales), in the
// material's colour. The matrices are copied at submission, so the caller may change its own list afterwards; the
// copies' storage is kept from frame to frame, so a steady game allocates nothing here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

class InstancedDraws {
 public:
  // The most copies one call may draw. A longer list is refused whole, with an error.
  static constexpr size_t kMaxInstancesPerCall = 1023;

  struct Call {
    std::shared_ptr<const engine::Mesh> Mesh;
    std::shared_ptr<engine::Material> Material;
    size_t First = 0;  // into Matrices()
    size_t Count = 0;
    // Whether the copies cast the sun's shadow, and whether shadows fall on them.
    bool CastShadows = true;
    bool ReceiveShadows = true;
    int Layer = 0;
  };

  // Queues one instanced draw for this frame. Refused (false, one error) with no mesh or
  // material, or more than kMaxInstancesPerCall matrices; an empty list is accepted and draws
  // nothing.
  static bool DrawMeshInstanced(const std::shared_ptr<const engine::Mesh>& mesh,
                                const std::shared_ptr<engine::Material>& material, std::span<const Matrix4x4> matrices,
                                bool castShadows = true, bool receiveShadows = true, int layer = 0);

  // The calls submitted during the present frame (empty once a new frame has begun).
  static std::span<const Call> ThisFrame();
  static std::span<const Matrix4x4> Matrices(const Call& call);
  // Drops every queued call (tests start from here).
  static void Clear();

 private:
  static void BeginFrameIfNew();
};

}  // namespace engine
