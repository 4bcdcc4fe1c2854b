#include "platform/base/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  bool echo = true;
  std::vector<LogCapture*> captures;  // innermost last
};

// Never destroyed, so code running during static destruction can still log safely.
LogState& State() {
  static LogState* state = new LogState;
  return *state;
}

const char* Tag(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "log";
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::SetEcho(bool on) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.echo = on;
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.captures.empty()) {
    state.captures.back()->entries_.push_back({level, std::string(message)});
    return;
  }
  if (state.echo && level != LogLevel::Info) {
    // Under the lock so lines from two threads never interleave.
    std::fprintf(stderr, "[%s] %.*s\n", Tag(level), static_cast<int>(message.size()), message.data());
  }
}

void Log::Attach(LogCapture* capture) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.captures.push_back(capture);
}

void Log::Detach(LogCapture* capture) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // Captures usually end innermost first, but one ending out of order must not leave a
  // dangling pointer behind.
  auto it = std::find(state.captures.rbegin(), state.captures.rend(), capture);
  if (it != state.captures.rend()) state.captures.erase(std::next(it).base());
}

std::string Log::Format(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

}  // namespace engine
