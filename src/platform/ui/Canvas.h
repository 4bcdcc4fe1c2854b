#pragma once
// The root of a screen-space interface: an overlay drawn over the 3D scene, covering the whole
// Screen. Enabled means drawn (with everything under it); the UI objects beneath it are laid out
// by their RectTransforms in canvas units.
//
// Scaling matches width: one canvas unit is Screen::Width() / ReferenceResolution.x pixels, so a
// layout made for 540 x 960 fills the width of any portrait screen and a taller screen simply
// shows more canvas height. A screen wider than the reference's shape matches height instead
// (Screen::Height() / ReferenceResolution.y), and shows more canvas width: the layout always fits
// whole, whatever the screen's shape. A canvas under another canvas is its own overlay: it too covers the
// whole screen, and is drawn only while every canvas above it is enabled as well.
#include "platform/math/Vector2.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

class Canvas : public Behaviour {
 public:
  Vector2 ReferenceResolution{540.0f, 960.0f};
  // Canvases draw in increasing order; the highest is on top. Equal orders keep creation order.
  int SortOrder = 0;

  // Pixels per canvas unit. A reference width that is not positive counts as the screen width
  // (scale 1), reported once per canvas.
  float ScaleFactor() const;
  // The screen's size in canvas units.
  Vector2 Size() const;
  // The canvas's own rectangle: (0, 0) to Size(), in canvas units.
  Rect CanvasRect() const { return {0.0f, 0.0f, Size().x, Size().y}; }

  // Enabled, active, and every canvas above it enabled too.
  bool IsDrawn() const;
  // The canvas above this one, if it is nested.
  Canvas* ParentCanvas() const;

 private:
  mutable bool reportedBadReference_ = false;
};

}  // namespace engine
