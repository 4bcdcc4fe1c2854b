/*
 * Plays the chest's animation and pays its coins, using the player component cached in OnCreate.
 */
#include "track/Chest.h"

#include "core/Wallet.h"
#include "platform/runtime/SceneCheck.h"
#include "platform/runtime/SceneObject.h"

namespace game {

void Chest::OnCreate() { _animation = sceneObject().GetComponent<engine::AnimationPlayer>(); }

void Chest::Open() {
  // The payment does not depend on the animation: without a player the coins are still added.
  if (engine::AnimationPlayer* animation = _animation.Get()) animation->Play();
  Wallet::AddCoins(_coinsCount);
}

void Chest::CheckReferences(engine::SceneCheck& check) const {
  check.Require(GetComponent<engine::AnimationPlayer>() != nullptr, "AnimationPlayer", "is not on its object");
}

}  // namespace game
