#include "platform/services/SettingsStore.h"

#include <cstdio>
#include <string>

#include "platform/base/Log.h"

namespace engine {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Length of the well-formed UTF-8 sequence of a character from U+0080 up starting at s[i], or 0.
size_t MultiByteLength(std::string_view s, size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  size_t n = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  const auto second = static_cast<unsigned char>(s[i + 1]);
  if (second < low || second > high) return 0;
  for (size_t k = 2; k < n; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  }
  return n;
}

// Shows control and other unprintable bytes in a message without breaking the log line, and
// keeps a runaway key from filling it.
std::string Printable(std::string_view key) {
  constexpr size_t kShown = 80;
  std::string out;
  for (size_t i = 0; i < key.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(key[i]);
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else
      out += static_cast<char>(c);
  }
  if (key.size() > kShown) out += "... (" + std::to_string(key.size()) + " bytes)";
  return out;
}

}  // namespace

bool SettingsStore::IsValidKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxKeyBytes) return false;
  if (key.front() == '#' || IsBlank(key.front()) || IsBlank(key.back())) return false;
  if (key.starts_with("\xEF\xBB\xBF")) return false;  // the loader takes it for a byte-order mark
  for (size_t i = 0; i < key.size();) {
    const auto c = static_cast<unsigned char>(key[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F || c == '=') return false;
      ++i;
      continue;
    }
    const size_t n = MultiByteLength(key, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

bool SettingsStore::AcceptKey(std::string_view key, std::string_view operation) {
  if (IsValidKey(key)) return true;
  Log::Error("Settings: " + std::string(operation) + " refused the key \"" + Printable(key) + "\": keys must be 1 to " +
             std::to_string(kMaxKeyBytes) +
             " bytes of UTF-8 text without '=', control characters, a leading '#' or byte-order mark, or "
             "leading/trailing spaces");
  return false;
}

}  // namespace engine
