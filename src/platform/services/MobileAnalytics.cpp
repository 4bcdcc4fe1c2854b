/*
 * Holds the installed analytics back end in one function-local slot, a recorder from the first use
 * on, which the three methods share.
 */
#include "platform/services/MobileAnalytics.h"

namespace engine {
namespace {

std::shared_ptr<MobileAnalyticsBackend>& AnalyticsSlot() {
  static std::shared_ptr<MobileAnalyticsBackend> backend = std::make_shared<MobileAnalyticsRecorder>();
  return backend;
}

}  // namespace

MobileAnalyticsBackend& MobileAnalytics::SharedInstance() { return *AnalyticsSlot(); }

// Replacing the back end drops the slot's share of the old one, so a reference from SharedInstance
// must not be kept across this call.
void MobileAnalytics::Use(std::shared_ptr<MobileAnalyticsBackend> backend) {
  AnalyticsSlot() = backend ? std::move(backend) : std::make_shared<MobileAnalyticsRecorder>();
}

std::shared_ptr<MobileAnalyticsRecorder> MobileAnalytics::Recorder() {
  return std::dynamic_pointer_cast<MobileAnalyticsRecorder>(AnalyticsSlot());
}

}  // namespace engine
