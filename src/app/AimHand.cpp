#include "app/AimHand.h"

#include <cmath>

namespace app {

AimHand::AimHand(const PlayerProfile& profile, uint32_t seed) : _profile(profile), _dice(seed ? seed : 1u) {}

float AimHand::NextUnit() {
  // xorshift32: small, and the same on every platform.
  _dice ^= _dice << 13;
  _dice ^= _dice >> 17;
  _dice ^= _dice << 5;
  return static_cast<float>(_dice) / 4294967295.0f * 2.0f - 1.0f;
}

void AimHand::Forget() {
  _target = 0;
  _seenFor = 0.0f;
  _acting = false;
}

engine::Vector2 AimHand::Move(float dt, uint64_t target, engine::Vector2 targetOnScreen,
                              engine::Vector2 crosshairOnScreen) {
  if (target != _target) {
    _target = target;
    _seenFor = 0.0f;
    _acting = false;
  }
  if (target == 0 || dt <= 0.0f) return {};
  _seenFor += dt;
  if (!_acting) {
    if (_seenFor < _profile.ReactionTime) return {};
    _acting = true;
    const engine::Vector2 jump = targetOnScreen - crosshairOnScreen;
    // The two draws in statements of their own (y first, as the recorded runs took them), so
    // that every compiler makes the same error.
    const float errorY = NextUnit();
    const float errorX = NextUnit();
    _error = jump * _profile.Overshoot + engine::Vector2(errorX, errorY) * _profile.Spread;
  }
  if (_profile.CorrectTime > 0.0f) {
    _error = _error * std::exp(-dt / _profile.CorrectTime);
  } else {
    _error = {};
  }
  const float share = 1.0f - std::pow(1.0f - std::fmin(std::fmax(_profile.Gain, 0.0f), 1.0f), dt * 60.0f);
  return (targetOnScreen + _error - crosshairOnScreen) * share;
}

}  // namespace app
