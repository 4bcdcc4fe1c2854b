#pragma once
// The process-wide social SDK service: the game calls its operations here; the installed back
// end (a recorder until the app installs one with its local file) carries them out.
#include <memory>

#include "platform/services/SocialSdkBackend.h"
#include "platform/services/SocialSdkRecorder.h"

namespace engine {

class SocialSdk {
 public:
  static SocialSdkBackend& Backend();
  // Installs `backend`; null installs a fresh recorder.
  static void Use(std::shared_ptr<SocialSdkBackend> backend);
  // The installed back end when it is a recorder, else null.
  static std::shared_ptr<SocialSdkRecorder> Recorder();

  static bool IsInitialized() { return Backend().IsInitialized(); }
  static void Init(SocialSdkBackend::InitCallback onInit, SocialSdkBackend::HideCallback onHide) {
    Backend().Init(std::move(onInit), std::move(onHide));
  }
  static void ActivateApp() { Backend().ActivateApp(); }
  static void LogAppEvent(std::string_view name, std::optional<float> valueToSum, const EventParams& params) {
    Backend().LogAppEvent(name, valueToSum, params);
  }
};

}  // namespace engine
