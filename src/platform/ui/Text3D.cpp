/*
 * Computes a line's world height, kept positive by fabs when the y scale is negative.
 */
#include "platform/ui/Text3D.h"

#include <cmath>

#include "platform/runtime/Transform.h"

namespace engine {

float Text3D::LineHeight() const {
  return static_cast<float>(FontSize) * CharacterSize * std::fabs(transform().LossyScale().y);
}

}  // namespace engine
