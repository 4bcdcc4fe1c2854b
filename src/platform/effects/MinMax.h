#pragma once
// A start value for particles: one fixed value, or a random pick between two (both ends
// included). Works for any type with +, - and * float (float, Vector3, Color).
namespace engine {

template <class T>
struct MinMax {
  T Min{};
  T Max{};

  constexpr MinMax() = default;
  constexpr MinMax(T value) : Min(value), Max(value) {}  // NOLINT: a plain value reads as constant
  constexpr MinMax(T min, T max) : Min(min), Max(max) {}

  bool IsConstant() const { return Min == Max; }
  // `unit` in [0, 1] picks the point between Min and Max.
  T At(float unit) const { return Min + (Max - Min) * unit; }
};

}  // namespace engine
