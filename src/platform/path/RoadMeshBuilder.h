#pragma once
// Builds the road surface along its object's road path into the object's mesh renderer: a strip
// 2 x HalfWidth wide, v running along the road every UvLength units. It holds the road material,
// so a location can give the road another surface and ask for a rebuild.
#include <memory>

#include "platform/path/RoadPath.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/runtime/Component.h"

namespace engine {

class MeshRenderer;

class RoadMeshBuilder : public Component {
 public:
  std::shared_ptr<Material> RoadMaterial;
  float HalfWidth = 7.0f;
  float Step = 2.0f;       // length of road per strip segment
  float UvLength = 16.0f;  // road length over which the texture's v runs from 0 to 1

  // Builds the surface when it is created, unless it was built already.
  void OnCreate() override;
  // Builds the surface again from the path and hands the mesh and RoadMaterial to the renderer
  // (added when the object has none). A missing or empty path is reported and leaves it as it was.
  void Rebuild();
  int RebuildCount() const { return rebuilds_; }
  const std::shared_ptr<const Mesh>& Surface() const { return surface_; }

  // The surface of `path`, in the path's local space.
  static Mesh BuildMesh(const SplinePath& path, float halfWidth, float step, float uvLength);

 private:
  std::shared_ptr<const Mesh> surface_;
  int rebuilds_ = 0;
  bool reportedNoPath_ = false;
};

}  // namespace engine
