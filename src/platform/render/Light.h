#pragma once
// A directional light (the sun): colour and intensity; it shines along its object's forward.
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Component.h"

namespace engine {

class Light : public Behaviour {
 public:
  engine::Color Color = engine::Color::White;
  float Intensity = 1.0f;
  // Whether what it lights casts soft shadows on what stands under it (the renderer gives the
  // first enabled light a shadow map when this is on).
  bool Shadows = false;
  // How far from the camera its shadows reach: the shadow map is fitted to the ground the view
  // sees within it; 0 or less: no shadows.
  float ShadowDistance = 90.0f;

  // Unit direction the light travels in (from the light towards what it lights).
  Vector3 Direction() const;
  // Colour times intensity, alpha kept: what the shader multiplies by.
  engine::Color Radiance() const;
};

}  // namespace engine
