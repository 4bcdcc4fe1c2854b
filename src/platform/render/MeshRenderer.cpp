/*
 * Answers colour, visibility and model matrix from the present state, caching nothing.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/runtime/Transform.h"

namespace engine {

engine::Color MeshRenderer::EffectiveColor() const {
  if (ColorOverride) return *ColorOverride;
  return Material ? Material->Color : engine::Color::White;
}

// A missing material does not hide the renderer, since EffectiveColor then falls back to white.
bool MeshRenderer::IsDrawn() const { return Mesh && !Mesh->Indices.empty() && IsActiveAndEnabled(); }

Matrix4x4 MeshRenderer::LocalToWorld() const {
  const Transform& t = transform();
  return Matrix4x4::TRS(t.Position(), t.Rotation(), t.LossyScale());
}

}  // namespace engine
