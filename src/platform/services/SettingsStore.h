#pragma once
// Settings that outlive a run (progress, coins, audio on/off): 32-bit integers by string key.
// A store that keeps them on disk may write a change a moment after it is made (see Flush).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual int32_t GetInt(std::string_view key, int32_t defaultValue) const = 0;
  // A key that IsValidKey refuses is rejected with a logged error.
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Every key and its value, as GetInt reads them.
  virtual std::map<std::string, int32_t, std::less<>> AllValues() const = 0;
  // For a store that writes changes a moment after they are made: writes what is changed now,
  // without waiting for more, and returns at once (a level's end). Nothing for the others.
  virtual void Flush() {}
  // The same, and returns once it is written or has failed (a clean exit).
  virtual void FlushAndWait() {}

  // The longest key, in bytes.
  static constexpr size_t kMaxKeyBytes = 256;

  // A key must read back exactly from a "key=value" line of a text file: 1 to kMaxKeyBytes of
  // well-formed UTF-8 with no control characters (so no line breaks), no '=', no leading '#' (a
  // comment) or byte-order mark (an editor's), and no leading or trailing whitespace.
  static bool IsValidKey(std::string_view key);

 protected:
  // Logs an error naming the key and the operation when the key is refused.
  static bool AcceptKey(std::string_view key, std::string_view operation);
};

}  // namespace engine
