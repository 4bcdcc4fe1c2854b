#pragma once
// Tells both analytics services when a level starts, fails and finishes. It keeps its own level
// counter in stored settings ("Level": levels finished plus one), builds one parameter map per
// event and hands it to both; the social SDK's copy waits frame by frame until that SDK is ready.
// One lives at a time: a second one destroys itself.
#include <memory>

#include "core/GameStateAction.h"
#include "core/SocialEventType.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/HandlerList.h"
#include "platform/services/EventParams.h"

namespace game {

class Analytics : public engine::Behaviour {
 public:
  static inline engine::Ref<Analytics> Instantiate;

  int32_t Level() const;
  void SetLevel(int32_t level);

  void OnCreate() override;

  void OnGameStateChange(GameStateAction state);
  void LevelStartEvent();
  void LevelFailEvent();
  void LevelFinishEvent();
  engine::Routine GetSendSocialEvent(std::shared_ptr<const engine::EventParams> eventParams, SocialEventType type);

 private:
  void SendEvent(SocialEventType type, const char* name);
  engine::Subscription _onGameStateChangeSubscription;
};

}  // namespace game
