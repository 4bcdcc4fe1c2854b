#pragma once
// What the scene check says about one object and its subtree, as "Class.field problem" lines.
#include <string>
#include <vector>

#include "platform/runtime/SceneCheck.h"
#include "platform/runtime/SceneObject.h"

namespace testing_support {

inline std::vector<std::string> CheckReports(const engine::SceneObject& root) {
  engine::SceneCheck check;
  check.RunOn(root);
  std::vector<std::string> found;
  for (const auto& r : check.Reports()) found.push_back(r.Field + " " + r.Problem);
  return found;
}

}  // namespace testing_support
