#pragma once
// Settings that outlive a run (progress, coins, audio on/off): 32-bit integers by string key,
// written through at once.
#include <cstdint>
#include <string_view>

namespace engine {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual int32_t GetInt(std::string_view key, int32_t defaultValue) const = 0;
  // Writes through at once. A key that IsValidKey refuses is rejected with a logged error.
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // A key must survive a round trip through a "key=value" line: not empty, no '=', no line
  // breaks, no leading '#' (a comment) and no leading or trailing whitespace.
  static bool IsValidKey(std::string_view key);

 protected:
  // Logs an error naming the key and the operation when the key is refused.
  static bool AcceptKey(std::string_view key, std::string_view operation);
};

}  // namespace engine
