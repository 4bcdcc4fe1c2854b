#pragma once
// The app events told to the social SDK.
#include <cstdint>

namespace game {

enum class SocialEventType : int32_t {
  LevelFinish = 0,
  LevelStart = 1,
  LevelFail = 2,
};

}  // namespace game
