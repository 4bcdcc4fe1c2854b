#include "hud/AmmoBelt.h"

#include "gunship/GunshipController.h"
#include "platform/base/Time.h"

namespace game {

void AmmoBelt::OnCreate() {
  _shown = Rounds;
  if (BulletDisplay* d = Display.Get()) d->SetBulletsNum(_shown);
}

void AmmoBelt::Tick() {
  GunshipController* gun = Gun.Get();
  engine::ParticleEffect* flash = gun ? gun->_nozzleFireParticle.Get() : nullptr;
  const bool flashing = flash && flash->IsEmitting();
  const float dt = engine::Time::DeltaTime();
  // Every shot plays the muzzle flash from its start: each new flash is one round off the belt.
  if (flashing && !_wasFlashing) {
    _shown = _shown > 1 ? _shown - 1 : Rounds;
    _sinceShot = 0.0f;
    _refill = 0.0f;
  } else {
    _sinceShot += dt;
    if (_sinceShot >= RefillDelay && _shown < Rounds) {
      _refill += dt;
      while (_refill >= RefillStep && _shown < Rounds) {
        _refill -= RefillStep;
        ++_shown;
      }
    }
  }
  _wasFlashing = flashing;
  if (BulletDisplay* d = Display.Get()) d->SetBulletsNum(_shown);
}

}  // namespace game
