/*
 * OnEnable readies a pickup for a new life and TakeDamage spends it, with _collected as the latch
 * between them.
 */
#include "content/ShootablePickUp.h"

#include "core/Wallet.h"
#include "platform/runtime/SceneObject.h"
#include "track/Chest.h"
#include "track/CoinPickUp.h"

namespace content {

void ShootablePickUp::OnEnable() {
  _collected = false;
  game::PickUp* pickUp = PickUp.Get();
  if (!pickUp) return;
  pickUp->Init();
  if (auto* coin = dynamic_cast<game::CoinPickUp*>(pickUp)) coin->SetRandomLocalX(MaxLocalX);
  if (engine::SceneObject* lid = Lid.Get()) lid->transform().SetLocalEulerAngles(engine::Vector3::Zero());
}

void ShootablePickUp::TakeDamage(float) {
  if (_collected) return;
  // Set before anything is paid, so a hit arriving during Open or Pick is already ignored.
  _collected = true;
  if (game::Chest* chest = Chest.Get()) {
    chest->Open();
  } else {
    game::Wallet::AddCoins(Coins);
  }
  if (game::PickUp* pickUp = PickUp.Get()) pickUp->Pick();
}

}  // namespace content
