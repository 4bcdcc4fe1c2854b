#pragma once
// Plays a biker's explosion when it dies: the game hides the biker's model (shot down or rammed
// into the car) without playing ExplosionPs, so this plays it once the model goes, where the ram
// has put it. The bike's wreck blows apart there too and is put away a few seconds later, and a
// blast close to the car gives the camera a short jolt. The stage's music dips under it. While no
// wreck lies about it sleeps; the biker wakes it when its model is shown or hidden.
#include "gunship/ExplosionMaker.h"
#include "movement/BaseBiker.h"
#include "platform/runtime/Component.h"

namespace game {
class GunshipController;
}

namespace content {

class StageMusic;

class DeathBlast : public engine::Behaviour {
 public:
  engine::Ref<game::BaseBiker> Biker;
  engine::Ref<game::ExplosionMaker> Wreck;  // inactive until the biker dies
  float WreckSeconds = 3.0f;                // how long the pieces lie about
  float JoltDistance = 12.0f;               // a blast this close to the car shakes the camera
  float JoltSeconds = 0.3f;
  float JoltStrength = 1.2f;  // degrees

  void OnEnable() override;
  void OnDisable() override;
  void Tick() override;

  int Blasts() const { return _blasts; }
  int Jolts() const { return _jolts; }
  bool WreckOut() const { return _wreckOut; }

 private:
  bool ModelShown() const;
  void BlowUpWreck();
  void PutWreckAway();
  void JoltNearTheCar();

  bool _wasShown = false;
  bool _wreckOut = false;
  float _wreckAge = 0.0f;
  int _blasts = 0;
  int _jolts = 0;
  engine::Ref<game::GunshipController> _gun;
  engine::Ref<StageMusic> _music;
};

}  // namespace content
