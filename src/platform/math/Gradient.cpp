/*
 * Blends colour and alpha from two independent key lists, each sorted by time. SetKeys checks both
 * lists before changing either member, then sorts and stores them. Evaluate runs Bracket once per
 * list to find the neighbouring keys, and relies on that sorting.
 */
#include "platform/math/Gradient.h"
#include "platform/base/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// Finds the keys either side of t and the blend factor between them. Keys are sorted by time.
template <typename Key>
void Bracket(const std::vector<Key>& keys, float t, const Key*& lo, const Key*& hi, float& f) {
  // Needs at least one key, which Evaluate checks first. With keys at 0, 0.5, 0.5 and 1, t = 0.5
  // selects the second 0.5 key and the one at 1 with f = 0, so a step shows its later key at once.
  auto right = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  if (right == keys.begin()) {
    lo = hi = &keys.front();
    f = 0.0f;
  } else if (right == keys.end()) {
    lo = hi = &keys.back();
    f = 0.0f;
  } else {
    lo = &*(right - 1);
    hi = &*right;
    f = (t - lo->time) / (hi->time - lo->time);  // lo->time <= t < hi->time, so no zero span
  }
}

template <typename Key>
void SortByTime(std::vector<Key>& keys) {
  // Stable, so keys sharing a time keep the caller's order, which decides the two sides of a step.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

// Alpha is copied into its own keys because Evaluate discards the alpha held in colour keys.
Gradient::Gradient(Color from, Color to)
    : colorKeys_{{from, 0.0f}, {to, 1.0f}}, alphaKeys_{{from.a, 0.0f}, {to.a, 1.0f}} {}

bool Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  for (const GradientColorKey& k : colorKeys) {
    const Color& c = k.color;
    // The colour's alpha is not checked, since it never reaches the result.
    if (!std::isfinite(k.time) || !std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b)) {
      Log::Warning(
          Log::Format("Gradient::SetKeys: colour key (%g, %g, %g) at time %g is not finite; "
                      "keys unchanged",
                      c.r, c.g, c.b, k.time));
      return false;
    }
  }
  for (const GradientAlphaKey& k : alphaKeys) {
    if (!std::isfinite(k.time) || !std::isfinite(k.alpha)) {
      Log::Warning(
          Log::Format("Gradient::SetKeys: alpha key %g at time %g is not finite; keys unchanged", k.alpha, k.time));
      return false;
    }
  }
  SortByTime(colorKeys);
  SortByTime(alphaKeys);
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  return true;
}

Color Gradient::Evaluate(float t) const {
  // Clamp01 passes NaN through, and Bracket would then pick the last key, so NaN is read as 0
  // first.
  t = std::isnan(t) ? 0.0f : Mathf::Clamp01(t);
  Color result = Color::White;
  if (!colorKeys_.empty()) {
    const GradientColorKey* lo;
    const GradientColorKey* hi;
    float f;
    Bracket(colorKeys_, t, lo, hi, f);
    result = Color::LerpUnclamped(lo->color, hi->color, f);
  }
  // Replaces the alpha blended from the colour keys; it stays opaque when there are no alpha keys.
  result.a = 1.0f;
  if (!alphaKeys_.empty()) {
    const GradientAlphaKey* lo;
    const GradientAlphaKey* hi;
    float f;
    Bracket(alphaKeys_, t, lo, hi, f);
    result.a = lo->alpha + (hi->alpha - lo->alpha) * f;
  }
  return result;
}

}  // namespace engine
