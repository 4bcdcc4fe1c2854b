#pragma once
// Meshes uploaded to the GPU once and kept by the Mesh's address. Each entry watches its mesh
// through a weak_ptr: a freed mesh's buffers are released, and a new mesh that happens to get a
// freed one's address (or a mesh whose arrays changed length) is uploaded afresh.
#include "platform/gl/GlApi.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/render/Mesh.h"

namespace engine {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  // Every triangle has one normal at all three corners (a flat-shaded mesh): its light is the
  // same at every point of a triangle.
  bool flat = false;
  // Every triangle has one texture coordinate at all three corners (a mesh that picks a colour
  // from an atlas per part): its texture shows one colour over each triangle.
  bool flatUv = false;
  float longestEdge = 0.0f;  // the longest triangle edge, in the mesh's own units
  // Every corner has the normal `faceNormal` and every triangle winds to face along it (a
  // one-sided plane such as the ground or a road): seen along a direction that meets its front
  // (an orthographic view from the front), it shows nothing but front faces.
  bool oneSided = false;
  Vector3 faceNormal;
  // A sphere around every position.
  Vector3 boundsCentre;
  float boundsRadius = 0.0f;
};

class MeshCache {
 public:
  // Vertex attribute locations the mesh's array object feeds.
  static constexpr GLuint kPositionLocation = 0;
  static constexpr GLuint kNormalLocation = 1;
  static constexpr GLuint kUvLocation = 2;

  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // The uploaded mesh, or null for one that cannot be drawn (inconsistent arrays: reported once).
  const GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh);
  // Releases the buffers of every mesh that no longer exists.
  void DropFreed();
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Mesh> owner;
    size_t vertexCount = 0;
    size_t indexCount = 0;
    bool usable = false;
    GpuMesh gpu;
  };
  static void Upload(const Mesh& mesh, Entry& entry);
  static void Release(Entry& entry);

  std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace engine
