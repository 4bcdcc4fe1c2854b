#pragma once
// Draws a mesh with a material at its object's transform. Renderers that share one Mesh and one
// Material (the same shared_ptrs) and have no colour override can be drawn as one instanced batch.
// An animation clip's colour curves tint it through the override, never the shared material.
#include <memory>
#include <optional>

#include "platform/animation/ColorTarget.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/runtime/Component.h"

namespace engine {

class MeshRenderer : public Behaviour, public ColorTarget {
 public:
  std::shared_ptr<const engine::Mesh> Mesh;
  std::shared_ptr<engine::Material> Material;
  // A tint for this renderer alone (a flash on hit), instead of the shared material's colour.
  std::optional<engine::Color> ColorOverride;

  // What to draw this renderer in: the override, else the material's colour, else white.
  engine::Color EffectiveColor() const;
  engine::Color GetColor() const override { return EffectiveColor(); }
  void SetColor(engine::Color color) override { ColorOverride = color; }
  // Whether the renderer has something to draw and should be drawn this frame.
  bool IsDrawn() const;
  // Local to world, scale included: the model matrix.
  Matrix4x4 LocalToWorld() const;
};

}  // namespace engine
