#include "track/Chest.h"

#include "core/Wallet.h"
#include "platform/runtime/SceneObject.h"

namespace game {

void Chest::OnCreate() { _animation = sceneObject().GetComponent<engine::AnimationPlayer>(); }

void Chest::Open() {
  if (engine::AnimationPlayer* animation = _animation.Get()) animation->Play();
  Wallet::AddCoins(_coinsCount);
}

}  // namespace game
