#include "platform/services/SocialSdk.h"

namespace engine {
namespace {

std::shared_ptr<SocialSdkBackend>& Slot() {
  static std::shared_ptr<SocialSdkBackend> backend = std::make_shared<SocialSdkRecorder>();
  return backend;
}

}  // namespace

SocialSdkBackend& SocialSdk::Backend() { return *Slot(); }

void SocialSdk::Use(std::shared_ptr<SocialSdkBackend> backend) {
  Slot() = backend ? std::move(backend) : std::make_shared<SocialSdkRecorder>();
}

std::shared_ptr<SocialSdkRecorder> SocialSdk::Recorder() {
  return std::dynamic_pointer_cast<SocialSdkRecorder>(Slot());
}

}  // namespace engine
