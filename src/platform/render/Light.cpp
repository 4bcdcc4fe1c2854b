/*
 * Works out direction from the object's transform and radiance, unclamped, from the public fields.
 */
#include "platform/render/Light.h"

#include "platform/runtime/Transform.h"

namespace engine {

Vector3 Light::Direction() const { return transform().Forward(); }

engine::Color Light::Radiance() const {
  return {Color.r * Intensity, Color.g * Intensity, Color.b * Intensity, Color.a};
}

}  // namespace engine
