/*
 * Walks a scene's objects from the roots down and turns each missing requirement into a report. A
 * fresh field visitor goes over each live component's field list, then the component's own
 * CheckReferences has its turn; both report through Missing, which names the field and filters out
 * repeats and fields left unset on purpose. The object path and the current component are members
 * set during the walk, and Missing reads them to build its report. Fields to be left out must be
 * registered before the walk reaches them, since the filter works as reports arrive.
 */
#include "platform/runtime/SceneCheck.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/runtime/Component.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"

namespace engine {

void SceneCheck::Run(const Scene& scene) {
  std::vector<SceneObject*> roots;
  scene.Roots(roots);
  for (const SceneObject* root : roots) RunOn(*root);
}

// An object that is no longer alive cuts off its whole subtree, as the children are reached only
// through it. Activity is not tested.
void SceneCheck::RunOn(const SceneObject& root) {
  if (!root.IsAlive()) return;
  CheckObject(root);
  for (const Transform* child : root.transform().Children()) RunOn(child->sceneObject());
}

// Walks a component's field list for what the scene must have set: required references that are
// unset or gone, empty required lists, and rules that do not hold. Values are not its business
// (the data files' checks see to those).
class SceneCheck::FieldCheck final : public FieldVisitor {
 public:
  explicit FieldCheck(SceneCheck& check) : check_(check) {}

  // Plain values are never reported by themselves; noting the name lets a Rule that follows say
  // which field it is about.
  void Field(std::string_view name, float&, Need, Limits) override { Seen(name); }
  void Field(std::string_view name, int32_t&, Need, Limits) override { Seen(name); }
  void Field(std::string_view name, bool&, Need) override { Seen(name); }
  void Field(std::string_view name, std::string&, Need) override { Seen(name); }
  void Field(std::string_view name, Vector2&, Need, Limits) override { Seen(name); }
  void Field(std::string_view name, Vector3&, Need, Limits) override { Seen(name); }
  void Field(std::string_view name, Color&, Need, Limits) override { Seen(name); }
  void Field(std::string_view name, std::vector<float>&, Need, Limits) override { Seen(name); }
  void Choice(std::string_view name, int&, std::span<const std::string_view>, Need) override { Seen(name); }
  void Record(std::string_view name, const std::function<void(FieldVisitor&)>& fields, Need) override {
    Seen(name);
    const std::string outer = std::move(prefix_);
    // Inside a record "B" met under the prefix "A.", a field "c" is named "A.B.c". The outer
    // prefix is put back afterwards so that later siblings are not named as part of the record.
    prefix_ = outer + std::string(name) + ".";
    fields(*this);
    prefix_ = outer;
    // The nested fields have overwritten last_, so the record is named again for a rule that comes
    // after it.
    Seen(name);
  }
  void Records(std::string_view name, RecordList& records, Need) override {
    Seen(name);
    const std::string outer = std::move(prefix_);
    for (size_t i = 0; i < records.Size(); ++i) {
      prefix_ = outer + std::string(name) + "[" + std::to_string(i) + "].";
      records.VisitRecord(i, *this);
    }
    prefix_ = outer;
    Seen(name);
  }
  void Reference(std::string_view name, bool set, bool alive, Need need) override {
    Seen(name);
    // Being alive decides whether there is a report; being set only picks the wording.
    if (need == Need::Required && !alive) check_.Missing(last_, set ? "points at a destroyed object" : "is not set");
  }
  void ReferenceList(std::string_view name, size_t size, Need need) override {
    Seen(name);
    if (need == Need::Required && size == 0) check_.Missing(last_, "is empty");
  }
  void ReferenceEntry(std::string_view name, size_t index, bool set, bool alive, Need need) override {
    // Leaves last_ alone, so a rule after the entries still names the whole list.
    if (need == Need::Required && !alive) {
      check_.Missing(prefix_ + std::string(name) + "[" + std::to_string(index) + "]",
                     set ? "points at a destroyed object" : "is not set");
    }
  }
  void Rule(bool holds, std::string_view problem, std::string_view at) override {
    if (!holds) check_.Missing(last_ + std::string(at), problem);
  }

 private:
  void Seen(std::string_view name) { last_ = prefix_ + std::string(name); }

  SceneCheck& check_;
  std::string prefix_;
  std::string last_;
};

void SceneCheck::CheckObject(const SceneObject& object) {
  bool pathMade = false;
  for (const auto& component : object.Components()) {
    if (!component->IsAlive()) continue;
    // The path is built once per object, and only if it has a live component to check.
    if (!pathMade) {
      currentPath_ = PathOf(object);
      pathMade = true;
    }
    current_ = component.get();
    // The check only looks; the list is written for visitors that may also set.
    FieldCheck fields(*this);
    const_cast<Component&>(*component).Fields(fields);
    component->CheckReferences(*this);
  }
  current_ = nullptr;
  currentPath_.clear();
}

// A template counts as set when it has a Build function; its name plays no part.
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
  // The match is on the full "Class.field" text, so leaving out "A.list" does not cover
  // "A.list[0]".
  if (leftUnset_.contains(report.Field)) return;
  // The problem is not part of the key: the first one found for a path and field is kept, and
  // later ones are dropped.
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
  // The demangler allocates its result with malloc, hence free as the deleter. If it fails, the
  // mangled name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  const size_t colon = name.rfind("::");
  // For "engine::HpBar" the last "::" is at 6, so the name starts at 8: "HpBar".
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
