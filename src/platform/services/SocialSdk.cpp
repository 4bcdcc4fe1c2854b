/*
 * Keeps the installed back end in a function-local static that starts as a recorder and never
 * becomes null, which is why Backend can dereference it without a check.
 */
#include "platform/services/SocialSdk.h"

namespace engine {
namespace {

std::shared_ptr<SocialSdkBackend>& SocialSlot() {
  static std::shared_ptr<SocialSdkBackend> backend = std::make_shared<SocialSdkRecorder>();
  return backend;
}

}  // namespace

SocialSdkBackend& SocialSdk::Backend() { return *SocialSlot(); }

void SocialSdk::Use(std::shared_ptr<SocialSdkBackend> backend) {
  SocialSlot() = backend ? std::move(backend) : std::make_shared<SocialSdkRecorder>();
}

std::shared_ptr<SocialSdkRecorder> SocialSdk::Recorder() {
  return std::dynamic_pointer_cast<SocialSdkRecorder>(SocialSlot());
}

}  // namespace engine
