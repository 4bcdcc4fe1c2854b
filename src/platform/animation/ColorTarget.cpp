#include "platform/animation/ColorTarget.h"

namespace engine {

// Defined here so the interface's type information lives in one object file.
ColorTarget::~ColorTarget() = default;

}  // namespace engine
