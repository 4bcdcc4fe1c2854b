#pragma once
// The engine's debug log: info, warnings and errors. Warnings and errors are echoed to stderr
// unless a LogCapture is recording them; info lines are debug lines (the level-fail report, the
// social SDK's start-up) and go only to a capture, so a player's terminal shows what needs them.
#include <string>
#include <string_view>

#include "platform/base/LogEntry.h"
// Code that logs is usually tested by capturing its log, so the capture comes with the log.
#include "platform/base/LogCapture.h"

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
