#pragma once
// An RGBA colour with float channels nominally in [0, 1]. Arithmetic does not clamp, so
// intermediate sums (fades, tints) may leave that range and come back.
#include "platform/math/Mathf.h"

namespace engine {

struct Color {
  // Default-constructed colours are fully transparent black, matching Clear.
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static const Color White;
  static const Color Black;
  static const Color Red;
  static const Color Green;
  static const Color Blue;
  static const Color Yellow;  // the engine's warm yellow, not pure (1, 1, 0)
  static const Color Clear;
  static const Color Gray;

  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
  Color& operator+=(Color o) { return *this = *this + o; }
  Color& operator-=(Color o) { return *this = *this - o; }
  Color& operator*=(Color o) { return *this = *this * o; }
  Color& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Color&) const = default;

  // Same colour with a different alpha: the common "fade this out" step.
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  static Color Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Mathf::Clamp01(t)); }
  static constexpr Color LerpUnclamped(Color from, Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }
};

constexpr Color operator*(float s, Color c) { return c * s; }

inline constexpr Color Color::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Yellow{1.0f, 0.921568632f, 0.0156862754f, 1.0f};
inline constexpr Color Color::Clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace engine
