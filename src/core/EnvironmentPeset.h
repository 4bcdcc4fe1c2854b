#pragma once
// One look of a location: the fog colour (also the sky at the horizon), the road texture, and the
// sky's colour straight overhead (none, with alpha 0: the fog colour is the whole sky).
#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Fields.h"

namespace game {

struct EnvironmentPeset {
  engine::Color FogColor;
  std::shared_ptr<const engine::Texture> RoadTexture;
  engine::Color SkyColor{0.0f, 0.0f, 0.0f, 0.0f};
  void Fields(engine::FieldVisitor& v) {
    v.Field("FogColor", FogColor, engine::kRequired);
    v.Reference("RoadTexture", RoadTexture, engine::kOptional);
    v.Field("SkyColor", SkyColor, engine::kOptional);
  }
};

}  // namespace game
