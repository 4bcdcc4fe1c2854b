#pragma once
// What the mobile analytics SDK offers the game: reporting a named event with parameters.
#include <string_view>

#include "platform/services/EventParams.h"

namespace engine {

class MobileAnalyticsBackend {
 public:
  virtual ~MobileAnalyticsBackend() = default;
  virtual void ReportEvent(std::string_view name, const EventParams& params) = 0;
};

}  // namespace engine
