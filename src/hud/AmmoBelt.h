#pragma once
// The ammo row under the gun: a belt of rounds that empties one round a shot while the finger is
// held (a round for each muzzle flash) and fills back up once firing stops. The gun never runs
// dry; the belt shows its rhythm.
#include "hud/BulletDisplay.h"
#include "platform/runtime/Component.h"

namespace game {

class GunshipController;

class AmmoBelt : public engine::Behaviour {
 public:
  engine::Ref<GunshipController> Gun;
  engine::Ref<BulletDisplay> Display;
  int Rounds = 12;
  // Seconds without a shot before the belt refills, and seconds per round refilled.
  float RefillDelay = 0.35f;
  float RefillStep = 0.04f;

  void OnCreate() override;
  void Tick() override;

  int Shown() const { return _shown; }

 private:
  int _shown = 0;
  bool _wasFlashing = false;
  float _sinceShot = 0.0f;
  float _refill = 0.0f;
};

}  // namespace game
