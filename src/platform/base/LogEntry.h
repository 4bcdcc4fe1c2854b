#pragma once
// One line of the debug log: how serious it is and what it says.
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

}  // namespace engine
