#pragma once
// A template is a named builder of an object hierarchy. `Scene::Instantiate` builds it inactive,
// lets the builder set every field and reference, then runs the creation and enable calls in
// hierarchy order, so a component always sees its fields set.
#include <functional>
#include <string>

namespace engine {

class SceneObject;

struct Template {
  std::string Name;
  std::function<void(SceneObject& root)> Build;

  explicit operator bool() const { return static_cast<bool>(Build); }
};

}  // namespace engine
