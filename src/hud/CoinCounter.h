#pragma once
// The coin total on the HUD: shows the wallet's total when created and every time it is written.
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"
#include "platform/ui/TextLabel.h"

namespace game {

class CoinCounter : public engine::Behaviour {
 public:
  engine::Ref<engine::TextLabel> CountLabel;

  void OnCreate() override;
  void OnCoinsCountChanged(int32_t total);

 private:
  engine::Subscription _onCoinsCountChangedSubscription;
};

}  // namespace game
