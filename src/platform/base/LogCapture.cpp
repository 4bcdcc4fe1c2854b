/*
 * Puts the capture on the log's stack by address for exactly its own lifetime; Log::Write fills
 * entries_ while it is innermost, and the readers here look through what has arrived, in logging
 * order.
 */
#include "platform/base/LogCapture.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace engine {

LogCapture::LogCapture() { Log::Attach(this); }

LogCapture::~LogCapture() { Log::Detach(this); }

const std::vector<LogEntry>& LogCapture::Entries() const { return entries_; }

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
  std::vector<std::string> out;
  for (const LogEntry& e : entries_) {
    if (e.level == level) out.push_back(e.message);
  }
  return out;
}

size_t LogCapture::Count(LogLevel level) const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [level](const LogEntry& e) { return e.level == level; }));
}

}  // namespace engine
