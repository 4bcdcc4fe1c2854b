#pragma once
// Scene-wide drawing settings the renderer reads every frame: ambient light and distance fog.
// The environment presets of a location write them.
#include "platform/math/Color.h"

namespace engine {

enum class FogMode { Linear, Exponential };

class RenderSettings {
 public:
  static inline Color AmbientColor{0.4f, 0.4f, 0.45f, 1.0f};
  static inline bool FogEnabled = false;
  static inline Color FogColor{0.5f, 0.5f, 0.5f, 1.0f};
  static inline FogMode Fog = FogMode::Linear;
  // Linear fog: none up to FogStart, full at FogEnd (distances from the camera).
  static inline float FogStart = 0.0f;
  static inline float FogEnd = 300.0f;
  // Exponential fog: factor exp(-density * distance).
  static inline float FogDensity = 0.01f;

  // How much of a surface at `distance` is left unfogged, 1 = clear, 0 = all fog colour; 1 with
  // fog off. The renderer's shader does the same sum; this is its reference.
  static float FogVisibility(float distance);
  // Back to the defaults above (tests start from here).
  static void Reset();
};

}  // namespace engine
