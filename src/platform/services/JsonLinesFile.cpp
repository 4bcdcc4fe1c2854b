#include "platform/services/JsonLinesFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/base/Log.h"

namespace engine {
namespace {

std::string UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

bool JsonLinesFile::Append(std::string_view event, const EventParams& params) {
  nlohmann::json line;
  line["event"] = std::string(event);
  line["params"] = nlohmann::json::object();
  for (const auto& [key, value] : params) line["params"][key] = value;
  line["time"] = UtcNow();

  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  std::ofstream out(path_, std::ios::app);
  if (out) out << line.dump() << '\n';
  out.flush();
  if (out) {
    reportedFailure_ = false;
    return true;
  }
  if (!reportedFailure_) {
    reportedFailure_ = true;
    Log::Warning("Could not write the analytics event '" + std::string(event) + "' to " + path_.string() +
                 "; events go unrecorded until it can be written");
  }
  return false;
}

}  // namespace engine
