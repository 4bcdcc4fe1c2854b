#pragma once
// Records every log entry while alive, so a test can read back what was logged. Captures may
// nest; only the innermost one records.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/LogEntry.h"

namespace engine {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const;
  std::vector<std::string> Messages(LogLevel level) const;
  size_t Count(LogLevel level) const;

 private:
  friend class Log;
  std::vector<LogEntry> entries_;
};

}  // namespace engine
