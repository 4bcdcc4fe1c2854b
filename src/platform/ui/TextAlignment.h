#pragma once
// Where text sits in its rectangle: left, centre or right, and top, middle or bottom.
namespace engine {

enum class TextAlignment {
  TopLeft,
  TopCenter,
  TopRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  BottomLeft,
  BottomCenter,
  BottomRight,
};

}  // namespace engine
