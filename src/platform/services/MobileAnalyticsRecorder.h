#pragma once
// The mobile analytics SDK without a network: writes down every reported event and, given a file,
// appends each one there as a JSON line.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/JsonLinesFile.h"
#include "platform/services/MobileAnalyticsBackend.h"

namespace engine {

class MobileAnalyticsRecorder final : public MobileAnalyticsBackend {
 public:
  struct Event {
    std::string name;
    EventParams params;
    uint64_t frame;  // Time::FrameCount() when it was reported
  };

  void SetFile(std::shared_ptr<JsonLinesFile> file) { file_ = std::move(file); }
  void ReportEvent(std::string_view name, const EventParams& params) override;

  const std::vector<Event>& Events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::shared_ptr<JsonLinesFile> file_;
  std::vector<Event> events_;
};

}  // namespace engine
