#include "platform/services/SettingsStore.h"

#include <string>

#include "platform/services/Log.h"

namespace engine {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Shows control characters in a message without breaking the log line.
std::string Printable(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

}  // namespace

bool SettingsStore::IsValidKey(std::string_view key) {
  if (key.empty()) return false;
  if (key.front() == '#' || IsBlank(key.front()) || IsBlank(key.back())) return false;
  return key.find_first_of("=\n\r") == std::string_view::npos;
}

bool SettingsStore::AcceptKey(std::string_view key, std::string_view operation) {
  if (IsValidKey(key)) return true;
  Log::Error("Settings: " + std::string(operation) + " refused the key \"" + Printable(key) +
             "\": keys must be non-empty, without '=', line breaks, a leading '#' or "
             "leading/trailing spaces");
  return false;
}

}  // namespace engine
