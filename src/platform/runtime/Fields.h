#pragma once
// A record's fields, listed once: each by its name, its member and whether it is required. The
// same list serves everything that walks fields by name: the data files' reader and writer, the
// scene check (which asks the required references) and the debug panel (which shows the values).
// A record, or a component, lists its fields in `void Fields(engine::FieldVisitor& v)`, one call
// a field:
//   v.Field("RowsAhead", RowsAhead, Need::Required, {0, 1000});
//   v.Reference("PathFol", PathFol, Need::Required);
//   v.References("Parts", Parts, Need::Required);
//   v.Rule(StagesNum >= 2, "needs at least 2 markers");  // about the field listed just before
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

enum class Need { Optional, Required };
inline constexpr Need kRequired = Need::Required;
inline constexpr Need kOptional = Need::Optional;
// Required when `needed` holds (a reference only some set-ups use).
constexpr Need RequiredIf(bool needed) { return needed ? Need::Required : Need::Optional; }

// The range a number (or each part of a vector) must lie in, both ends included.
struct Limits {
  float Min = std::numeric_limits<float>::lowest();
  float Max = std::numeric_limits<float>::max();
};

class FieldVisitor;

// A field that holds a list of records (the rows, a row's boxes, a sound's voices).
class RecordList {
 public:
  virtual ~RecordList() = default;
  virtual size_t Size() const = 0;
  virtual void Resize(size_t size) = 0;
  virtual void VisitRecord(size_t index, FieldVisitor& visitor) = 0;
};

// Adapts a std::vector of records that list their own fields.
template <class T>
class RecordsOf final : public RecordList {
 public:
  explicit RecordsOf(std::vector<T>& records) : records_(records) {}
  size_t Size() const override { return records_.size(); }
  void Resize(size_t size) override { records_.resize(size); }
  void VisitRecord(size_t index, FieldVisitor& visitor) override { records_[index].Fields(visitor); }

 private:
  std::vector<T>& records_;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Field(std::string_view name, float& value, Need need, Limits limits = {}) = 0;
  virtual void Field(std::string_view name, int32_t& value, Need need, Limits limits = {}) = 0;
  virtual void Field(std::string_view name, bool& value, Need need) = 0;
  virtual void Field(std::string_view name, std::string& value, Need need) = 0;
  // Vectors and ranges: every part within `limits`; a range (Vector2 read as [min, max]) checks
  // its order where it is used, since not every pair is a range.
  virtual void Field(std::string_view name, Vector2& value, Need need, Limits limits = {}) = 0;
  virtual void Field(std::string_view name, Vector3& value, Need need, Limits limits = {}) = 0;
  // Channels in [0, 1] (a tint may go above 1: give it `limits`).
  virtual void Field(std::string_view name, Color& value, Need need, Limits limits = {0.0f, 1.0f}) = 0;
  virtual void Field(std::string_view name, std::vector<float>& values, Need need, Limits limits = {}) = 0;
  // One of `names`, held as its index.
  virtual void Choice(std::string_view name, int& index, std::span<const std::string_view> names, Need need) = 0;
  // A nested record, and a list of them.
  virtual void Record(std::string_view name, const std::function<void(FieldVisitor&)>& fields, Need need) = 0;
  virtual void Records(std::string_view name, RecordList& records, Need need) = 0;
  // A line for the people who edit the record (a data file shows it as its "//" comment).
  virtual void Note(std::string_view /*text*/) {}
  // A reference to another scene object or component (or a template, a mesh, a clip): never
  // read from data; the scene check reports a required one that is not set or no longer alive.
  virtual void Reference(std::string_view /*name*/, bool /*set*/, bool /*alive*/, Need /*need*/) {}
  // A list of references: the scene check reports a required one that is empty, and each of
  // its entries that is not set or not alive (as "name[i]").
  virtual void ReferenceList(std::string_view /*name*/, size_t /*size*/, Need /*need*/) {}
  virtual void ReferenceEntry(std::string_view /*name*/, size_t /*index*/, bool /*set*/, bool /*alive*/,
                              Need /*need*/) {}
  // What the field listed just before must also hold, in the record's own words ("needs at
  // least 2 markers"); `at` names a part of it (".BackgroundMusic", "[\"health\"]"). The scene
  // check reports a rule that does not hold under the field's name.
  virtual void Rule(bool /*holds*/, std::string_view /*problem*/, std::string_view /*at*/ = {}) {}

  // Conveniences over the calls above.
  template <class T>
  void Records(std::string_view name, std::vector<T>& records, Need need) {
    RecordsOf<T> list(records);
    Records(name, list, need);
  }
  template <class T>
  void Record(std::string_view name, T& record, Need need) {
    Record(
        name, [&record](FieldVisitor& v) { record.Fields(v); }, need);
  }
  // References by what they hold: anything with IsSet() and a test for being alive (Ref<T>), or
  // a test alone (a template, a shared pointer).
  template <class R>
  void Reference(std::string_view name, const R& ref, Need need) {
    if constexpr (requires { ref.IsSet(); }) {
      Reference(name, ref.IsSet(), static_cast<bool>(ref), need);
    } else {
      Reference(name, static_cast<bool>(ref), static_cast<bool>(ref), need);
    }
  }
  template <class R>
  void References(std::string_view name, const std::vector<R>& refs, Need need) {
    ReferenceList(name, refs.size(), need);
    for (size_t i = 0; i < refs.size(); ++i) {
      if constexpr (requires { refs[i].IsSet(); }) {
        ReferenceEntry(name, i, refs[i].IsSet(), static_cast<bool>(refs[i]), need);
      } else {
        ReferenceEntry(name, i, static_cast<bool>(refs[i]), static_cast<bool>(refs[i]), need);
      }
    }
  }
  // An enumeration with values 0, 1, ... named by `names`.
  template <class E>
  void Choice(std::string_view name, E& value, std::span<const std::string_view> names, Need need) {
    int index = static_cast<int>(value);
    Choice(name, index, names, need);
    value = static_cast<E>(index);
  }
};

}  // namespace engine
