#pragma once
// What the social network's app-event SDK offers the game: start-up with callbacks, whether it is
// ready, activating the app and logging named app events with parameters.
#include <functional>
#include <optional>
#include <string_view>

#include "platform/services/EventParams.h"

namespace engine {

class SocialSdkBackend {
 public:
  using InitCallback = std::function<void()>;
  // Called with false when the SDK hides the game (the app lost focus) and true when it shows it
  // again.
  using HideCallback = std::function<void(bool isGameShown)>;

  virtual ~SocialSdkBackend() = default;
  virtual bool IsInitialized() const = 0;
  // Starts initialising; `onInit` is called once it has finished (successfully or not).
  virtual void Init(InitCallback onInit, HideCallback onHide) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(std::string_view name, std::optional<float> valueToSum, const EventParams& params) = 0;

  // Once a frame: lets a pending initialisation make progress.
  virtual void Update() {}
  // The platform tells the SDK that the app's window was hidden (lost focus, minimised) or shown.
  virtual void AppShown(bool /*shown*/) {}
};

}  // namespace engine
