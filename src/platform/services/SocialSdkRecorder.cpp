/*
 * Plays an initialisation as a countdown: Init arms framesLeft_, Update steps it down, and
 * FinishInit ends it and calls back.
 */
#include "platform/services/SocialSdkRecorder.h"

#include "platform/base/Time.h"

namespace engine {

void SocialSdkRecorder::Init(InitCallback onInit, HideCallback onHide) {
  ++initCalls_;
  onInit_ = std::move(onInit);
  onHide_ = std::move(onHide);
  framesLeft_ = InitFrames;
  if (framesLeft_ <= 0) FinishInit();
}

void SocialSdkRecorder::Update() {
  if (framesLeft_ < 0) return;
  // From 3 the count goes 2, 1, 0, so the third Update finishes.
  if (--framesLeft_ <= 0) FinishInit();
}

void SocialSdkRecorder::FinishInit() {
  if (framesLeft_ < 0) return;
  // Marked idle before the callback runs; done afterwards, it would wipe out the countdown of an
  // Init made inside the callback.
  framesLeft_ = -1;
  initialized_ = InitSucceeds;
  // Moved out first: the callback may start another initialisation.
  InitCallback callback = std::move(onInit_);
  onInit_ = nullptr;
  if (callback) callback();
}

void SocialSdkRecorder::AppShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  if (onHide_) onHide_(shown);
}

void SocialSdkRecorder::LogAppEvent(std::string_view name, std::optional<float> valueToSum, const EventParams& params) {
  if (keepEvents_) events_.push_back({std::string(name), valueToSum, params, Time::FrameCount()});
  if (file_) file_->Append(name, params);
}

}  // namespace engine
