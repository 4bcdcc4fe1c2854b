/*
 * Activates the app at once if the SDK is already initialised, and otherwise starts it and leaves
 * the activation to InitCallback.
 */
#include "core/SocialSdkInitialisation.h"

#include "platform/base/Time.h"
#include "platform/base/Log.h"
#include "platform/services/SocialSdk.h"

namespace game {

void SocialSdkInitialisation::OnCreate() {
  if (engine::SocialSdk::IsInitialized()) {
    engine::SocialSdk::ActivateApp();
    return;
  }
  engine::SocialSdk::Init(&SocialSdkInitialisation::InitCallback, &SocialSdkInitialisation::OnHideGame);
}

void SocialSdkInitialisation::InitCallback() {
  if (engine::SocialSdk::IsInitialized()) {
    engine::SocialSdk::ActivateApp();
  } else {
    engine::Log::Info("Failed to initialise the social SDK");
  }
}

// Showing the game sets the scale to 1, whatever it was before the game was hidden.
void SocialSdkInitialisation::OnHideGame(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

}  // namespace game
