#pragma once
// A colour ramp over [0, 1] for particles, trails and UI fades. Colour and alpha are keyed
// separately, so a fade-out does not need its colour keys repeated.
#include <vector>

#include "platform/math/Color.h"

namespace engine {

struct GradientColorKey {
  Color color;  // its alpha is ignored: alpha comes from the alpha keys
  float time = 0.0f;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

class Gradient {
 public:
  // No keys: evaluates to opaque white everywhere.
  Gradient() = default;
  // From `from` at 0 to `to` at 1, alpha included.
  Gradient(Color from, Color to);

  // Replaces both key sets; keys are stored sorted by time, and several at one time make an
  // instant step there. Returns false, printing why and keeping the previous keys, when any
  // time or channel is not finite. An empty set leaves that part white (or opaque).
  bool SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

  // t is clamped to [0, 1]; rgb and alpha each interpolate linearly between their neighbouring
  // keys and hold the end keys' values beyond them.
  Color Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
