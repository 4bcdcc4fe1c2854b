#pragma once
// The process-wide mobile analytics service, reached through its shared instance; the installed
// back end (a recorder until the app installs one with its local file) receives the events.
#include <memory>

#include "platform/services/MobileAnalyticsBackend.h"
#include "platform/services/MobileAnalyticsRecorder.h"

namespace engine {

class MobileAnalytics {
 public:
  static MobileAnalyticsBackend& SharedInstance();
  // Installs `backend`; null installs a fresh recorder.
  static void Use(std::shared_ptr<MobileAnalyticsBackend> backend);
  // The installed back end when it is a recorder, else null.
  static std::shared_ptr<MobileAnalyticsRecorder> Recorder();
};

}  // namespace engine
