/*
 * Turns a field list into text by walking it with a visitor that appends to one string. Each typed
 * call formats its value and hands it to Line, which puts the current prefix before the name;
 * nested records run through the same visitor under a longer prefix. Need and limits are ignored,
 * so a value out of range shows as it is.
 */
#include "platform/runtime/FieldText.h"

#include <cstdio>

namespace engine {

namespace {

std::string Number(float f) {
  char text[32];
  // %g keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", 1234567 gives
  // "1.23457e+06".
  std::snprintf(text, sizeof text, "%g", static_cast<double>(f));
  return text;
}

std::string Parts(const float* parts, size_t count) {
  std::string text = "[";
  for (size_t i = 0; i < count; ++i) text += (i ? ", " : "") + Number(parts[i]);
  return text + "]";
}

class TextWriter final : public FieldVisitor {
 public:
  std::string Text;

  void Field(std::string_view name, float& value, Need, Limits) override { Line(name, Number(value)); }
  void Field(std::string_view name, int32_t& value, Need, Limits) override { Line(name, std::to_string(value)); }
  void Field(std::string_view name, bool& value, Need) override { Line(name, value ? "true" : "false"); }
  void Field(std::string_view name, std::string& value, Need) override { Line(name, "\"" + value + "\""); }
  void Field(std::string_view name, Vector2& value, Need, Limits) override {
    const float parts[] = {value.x, value.y};
    Line(name, Parts(parts, 2));
  }
  void Field(std::string_view name, Vector3& value, Need, Limits) override {
    const float parts[] = {value.x, value.y, value.z};
    Line(name, Parts(parts, 3));
  }
  void Field(std::string_view name, Color& value, Need, Limits) override {
    const float parts[] = {value.r, value.g, value.b, value.a};
    // An alpha of exactly 1 is left out: opaque red reads [1, 0, 0], half transparent [1, 0, 0,
    // 0.5].
    Line(name, Parts(parts, value.a == 1.0f ? 3 : 4));
  }
  void Field(std::string_view name, std::vector<float>& values, Need, Limits) override {
    Line(name, Parts(values.data(), values.size()));
  }
  void Choice(std::string_view name, int& index, std::span<const std::string_view> names, Need) override {
    // Guards the lookup below: with three names, 3 and -1 show as plain numbers.
    const bool known = index >= 0 && static_cast<size_t>(index) < names.size();
    Line(name, known ? std::string(names[static_cast<size_t>(index)]) : std::to_string(index));
  }
  void Record(std::string_view name, const std::function<void(FieldVisitor&)>& fields, Need) override {
    const std::string outer = prefix_;
    // Nesting adds up, so Power inside Engine reads "Engine.Power"; restoring the prefix
    // afterwards keeps it off the next sibling.
    prefix_ = outer + std::string(name) + ".";
    fields(*this);
    prefix_ = outer;
  }
  void Records(std::string_view name, RecordList& records, Need) override {
    const std::string outer = prefix_;
    for (size_t i = 0; i < records.Size(); ++i) {
      // Rebuilt from outer each round, giving "Rows[0]." then "Rows[1]."; an empty list writes no
      // line.
      prefix_ = outer + std::string(name) + "[" + std::to_string(i) + "].";
      records.VisitRecord(i, *this);
    }
    prefix_ = outer;
  }
  void Reference(std::string_view name, bool set, bool alive, Need) override {
    Line(name, alive ? "set" : set ? "gone" : "none");
  }
  void ReferenceList(std::string_view name, size_t size, Need) override {
    // Counts dead and unset entries too, since ReferenceEntry keeps its empty base version.
    Line(name, std::to_string(size) + (size == 1 ? " entry" : " entries"));
  }

 private:
  void Line(std::string_view name, const std::string& value) {
    Text += prefix_ + std::string(name) + ": " + value + "\n";
  }
  std::string prefix_;
};

}  // namespace

std::string FieldText(const std::function<void(FieldVisitor&)>& fields) {
  TextWriter writer;
  fields(writer);
  // A member is not moved implicitly on return, so without std::move the text would be copied.
  return std::move(writer.Text);
}

}  // namespace engine
