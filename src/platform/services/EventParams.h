#pragma once
// The parameters an analytics event carries: named whole numbers ("level" -> 3).
#include <cstdint>
#include <map>
#include <string>

namespace engine {

using EventParams = std::map<std::string, int32_t, std::less<>>;

}  // namespace engine
