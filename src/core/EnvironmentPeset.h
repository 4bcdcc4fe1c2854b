#pragma once
// One look of a location: the fog colour (also the sky behind everything) and the road texture.
#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Fields.h"

namespace game {

struct EnvironmentPeset {
  engine::Color FogColor;
  std::shared_ptr<const engine::Texture> RoadTexture;
  void Fields(engine::FieldVisitor& v) {
    v.Field("FogColor", FogColor, engine::kRequired);
    v.Reference("RoadTexture", RoadTexture, engine::kOptional);
  }
};

}  // namespace game
