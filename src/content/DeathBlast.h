#pragma once
// Plays a biker's explosion when it dies: the game hides the biker's model (shot down or rammed
// into the car) without playing ExplosionPs, so this plays it once the model goes, where the ram
// has put it.
#include "movement/BaseBiker.h"
#include "platform/runtime/Component.h"

namespace content {

class DeathBlast : public engine::Behaviour {
 public:
  engine::Ref<game::BaseBiker> Biker;

  void OnEnable() override;
  void Tick() override;

  int Blasts() const { return _blasts; }

 private:
  bool ModelShown() const;

  bool _wasShown = false;
  int _blasts = 0;
};

}  // namespace content
