#include "platform/runtime/SceneCheck.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/runtime/Component.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"

namespace engine {

void SceneCheck::Run(const Scene& scene) {
  std::vector<SceneObject*> roots;
  scene.Roots(roots);
  for (const SceneObject* root : roots) RunOn(*root);
}

void SceneCheck::RunOn(const SceneObject& root) {
  if (!root.IsAlive()) return;
  CheckObject(root);
  for (const Transform* child : root.transform().Children()) RunOn(child->sceneObject());
}

void SceneCheck::CheckObject(const SceneObject& object) {
  bool pathMade = false;
  for (const auto& component : object.Components()) {
    if (!component->IsAlive()) continue;
    if (!pathMade) {
      currentPath_ = PathOf(object);
      pathMade = true;
    }
    current_ = component.get();
    component->CheckReferences(*this);
  }
  current_ = nullptr;
  currentPath_.clear();
}

void SceneCheck::Require(const Template& templ, std::string_view field) {
  if (!templ) Missing(field, "is not set");
}

void SceneCheck::Require(bool present, std::string_view field, std::string_view problem) {
  if (!present) Missing(field, problem);
}

void SceneCheck::Missing(std::string_view field, std::string_view problem) {
  SceneCheckReport report;
  report.Path = currentPath_;
  report.Field = (current_ ? ClassName(*current_) + "." : std::string()) + std::string(field);
  report.Problem = std::string(problem);
  if (leftUnset_.contains(report.Field)) return;
  if (!seen_.insert(report.Path + "\n" + report.Field).second) return;
  reports_.push_back(std::move(report));
}

std::string SceneCheck::PathOf(const SceneObject& object) {
  std::string path = object.Name;
  for (const Transform* t = object.transform().Parent(); t; t = t->Parent())
    path.insert(0, t->sceneObject().Name + "/");
  return path;
}

std::string SceneCheck::ClassName(const Component& component) {
  const char* mangled = typeid(component).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
