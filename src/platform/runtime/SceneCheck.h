#pragma once
// The check a scene gets once it has loaded: every component lists its fields once
// (Component::Fields), with the references it cannot do without marked required, and names what
// else it needs (Component::CheckReferences); each one that is missing is reported once, by the
// object's path and the field ("Canvas/StartPanel: PanelAnimator.PanelTrans is not set").
// The scene keeps the reports and writes each to the log as an error; tests load the real stage
// through it and fail on any report. Components then trust what the check covers, and stay quiet
// about it at run time.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/Template.h"

namespace engine {

class Component;
class SceneObject;
class Scene;

struct SceneCheckReport {
  std::string Path;     // names from the root, "Canvas/StartPanel"
  std::string Field;    // the component's class and field, "PanelAnimator.PanelTrans"
  std::string Problem;  // "is not set", "points at a destroyed object", or a component's own words

  std::string Text() const { return Path + ": " + Field + " " + Problem; }
};

class SceneCheck {
 public:
  // Checks every component of the scene, active or not; each (path, field) is reported once per
  // check, however many times it is asked about.
  void Run(const Scene& scene);
  // Checks one object and its subtree.
  void RunOn(const SceneObject& root);

  const std::vector<SceneCheckReport>& Reports() const { return reports_; }
  // A field, as "Class.field" ("GameManager._gunshipController"), that the scene leaves unset on
  // purpose: it is not reported, on any object.
  void LeaveUnset(std::string field) { leftUnset_.insert(std::move(field)); }

  // What components call from CheckReferences, for what is not one of their fields (another
  // component on the object). `field` is the name the report shows.
  template <class T>
  void Require(const Ref<T>& ref, std::string_view field) {
    if (ref) return;
    Missing(field, ref.IsSet() ? "points at a destroyed object" : "is not set");
  }
  template <class T>
  void RequireEach(const std::vector<Ref<T>>& refs, std::string_view field) {
    if (refs.empty()) Missing(field, "is empty");
    for (size_t i = 0; i < refs.size(); ++i) {
      if (!refs[i])
        Missing(std::string(field) + "[" + std::to_string(i) + "]",
                refs[i].IsSet() ? "points at a destroyed object" : "is not set");
    }
  }
  void Require(const Template& templ, std::string_view field);
  // Anything else a component needs from the scene: `present` false reports `field` with `problem`.
  void Require(bool present, std::string_view field, std::string_view problem = "is not set");

  // The path of names from the root down to `object`.
  static std::string PathOf(const SceneObject& object);
  // A component's class name without its namespace ("HpBar").
  static std::string ClassName(const Component& component);

 private:
  class FieldCheck;
  void CheckObject(const SceneObject& object);
  void Missing(std::string_view field, std::string_view problem);

  const Component* current_ = nullptr;
  std::string currentPath_;
  std::vector<SceneCheckReport> reports_;
  std::unordered_set<std::string> seen_;
  std::unordered_set<std::string> leftUnset_;
};

}  // namespace engine
