/*
 * Hands each reported event to memory, to the file, to both or to neither, as configured.
 */
#include "platform/services/MobileAnalyticsRecorder.h"

#include "platform/base/Time.h"

namespace engine {

void MobileAnalyticsRecorder::ReportEvent(std::string_view name, const EventParams& params) {
  if (keepEvents_) events_.push_back({std::string(name), params, Time::FrameCount()});
  if (file_) file_->Append(name, params);
}

}  // namespace engine
