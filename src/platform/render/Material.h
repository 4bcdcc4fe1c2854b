#pragma once
// How a surface looks: a base colour times an optional main texture. Held by std::shared_ptr so
// that renderers sharing one material can be drawn as one instanced batch.
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace engine {

class Material {
 public:
  Material() = default;
  explicit Material(engine::Color color, std::shared_ptr<const Texture> mainTexture = nullptr, std::string name = {});

  std::string Name;
  engine::Color Color = engine::Color::White;
  std::shared_ptr<const Texture> MainTexture;  // null: untextured (the colour alone)
  // Drawn without lighting or fog (sky, glowing effects).
  bool Unlit = false;
  // A stand-in for the sun's shadow (a soft dark patch under a vehicle): drawn only in frames
  // without a shadow map, so a scene shows one kind of shadow, never both.
  bool ShadowStandIn = false;
};

}  // namespace engine
