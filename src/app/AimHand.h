#pragma once
// The built-in player's aiming hand: given the target it means to shoot and where the crosshair
// is, the finger's move this frame. A new target is acted on only after the profile's reaction
// time; the first sweep then runs past it by a share of the jump plus a random error, which fade
// as the hand corrects.
#include <cstdint>

#include "app/PlayerProfile.h"
#include "platform/math/Vector2.h"

namespace app {

class AimHand {
 public:
  // `seed` feeds the hand's own dice, so aiming never moves the game's random source.
  explicit AimHand(const PlayerProfile& profile = PlayerProfile::Competent(), uint32_t seed = 1);

  // `target` names what is aimed at (0: nothing); the points are on the screen, in pixels.
  engine::Vector2 Move(float dt, uint64_t target, engine::Vector2 targetOnScreen, engine::Vector2 crosshairOnScreen);
  // Drop the current target, as when the run ends.
  void Forget();

  bool Acting() const { return _acting; }
  const PlayerProfile& Profile() const { return _profile; }

 private:
  float NextUnit();  // a value in [-1, 1]

  PlayerProfile _profile;
  uint32_t _dice;
  uint64_t _target = 0;
  float _seenFor = 0.0f;
  bool _acting = false;
  engine::Vector2 _error;
};

}  // namespace app
