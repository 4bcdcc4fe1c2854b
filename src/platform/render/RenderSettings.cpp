#include "platform/render/RenderSettings.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

float RenderSettings::FogVisibility(float distance) {
  if (!FogEnabled) return 1.0f;
  if (Fog == FogMode::Exponential) return Mathf::Clamp01(std::exp(-FogDensity * std::max(0.0f, distance)));
  // A fog whose end is not past its start is a wall at FogStart.
  if (!(FogEnd > FogStart)) return distance < FogStart ? 1.0f : 0.0f;
  return Mathf::Clamp01((FogEnd - distance) / (FogEnd - FogStart));
}

void RenderSettings::Reset() {
  AmbientColor = Color{0.4f, 0.4f, 0.45f, 1.0f};
  FogEnabled = false;
  FogColor = Color{0.5f, 0.5f, 0.5f, 1.0f};
  Fog = FogMode::Linear;
  FogStart = 0.0f;
  FogEnd = 300.0f;
  FogDensity = 0.01f;
}

}  // namespace engine
