#pragma once
// A chest on the road: opening it plays its animation and pays its coins into the wallet.
#include <cstdint>

#include "platform/animation/AnimationPlayer.h"
#include "platform/runtime/Component.h"

namespace game {

class Chest : public engine::Behaviour {
 public:
  int32_t _coinsCount = 50;

  void CheckReferences(engine::SceneCheck& check) const override;
  void OnCreate() override;
  void Open();

 private:
  engine::Ref<engine::AnimationPlayer> _animation;
};

}  // namespace game
