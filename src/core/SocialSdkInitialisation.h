#pragma once
// Starts the social SDK when the scene starts, and pauses the game while the SDK hides it (the
// app in the background) and resumes it when the game is shown again.
#include "platform/runtime/Component.h"

namespace game {

class SocialSdkInitialisation : public engine::Behaviour {
 public:
  void OnCreate() override;

  // The SDK's callbacks. They touch nothing of this component, so the SDK may call them after
  // the scene that started it has been reloaded.
  static void InitCallback();
  static void OnHideGame(bool isGameShown);
};

}  // namespace game
