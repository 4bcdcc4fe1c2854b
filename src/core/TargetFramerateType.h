#pragma once
// Where the frame-rate display takes the target frame rate from.
#include <cstdint>

namespace game {

enum class TargetFramerateType : int32_t {
  ScreenRefreshRate = 0,
  Number = 1,
};

}  // namespace game
