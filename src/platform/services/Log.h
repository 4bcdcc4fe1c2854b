#pragma once
// The engine's debug log: info, warnings and errors, echoed to stderr unless a LogCapture is
// recording them.
#include <string>
#include <string_view>

#include "platform/services/LogEntry.h"
// Code that logs is usually tested by capturing its log, so the capture comes with the log.
#include "platform/services/LogCapture.h"

namespace engine {

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  // printf-style formatting for messages that carry numbers.
  static std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

  // Echo to stderr ("[warning] ..." / "[error] ..."); on by default. Never echoes while a
  // capture is recording, so tests stay quiet.
  static void SetEcho(bool on);

 private:
  friend class LogCapture;
  static void Write(LogLevel level, std::string_view message);
  static void Attach(LogCapture* capture);
  static void Detach(LogCapture* capture);
};

}  // namespace engine
