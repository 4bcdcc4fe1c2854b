#pragma once
// Something on a scene object whose colour an animation clip can drive (images, text labels,
// tinted meshes). A clip's colour curves apply to every component of the target object that
// implements this.
#include "platform/math/Color.h"

namespace engine {

class ColorTarget {
 public:
  virtual ~ColorTarget();
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color color) = 0;
};

}  // namespace engine
