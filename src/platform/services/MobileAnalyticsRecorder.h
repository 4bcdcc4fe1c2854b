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

  // An app session writes its events to the file only: it never reads them back, so it keeps
  // none, and a long session's memory stays flat.
  void SetKeepEvents(bool keep) { keepEvents_ = keep; }
  const std::vector<Event>& Events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::shared_ptr<JsonLinesFile> file_;
  std::vector<Event> events_;
  bool keepEvents_ = true;
};

}  // namespace engine
