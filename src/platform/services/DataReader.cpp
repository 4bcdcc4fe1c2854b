/*
 * Runs a record's field list against a visitor that either fills the fields from parsed JSON or
 * turns them back into JSON, so one list serves both directions. Text goes through Parse, then
 * Read, which makes a reader for the record; nested records get readers of their own that extend
 * the path and add to the same problem list. A bad plain value adds a problem and leaves its field
 * as it was, so one pass gathers the problems of a whole file. Once the list has run, the reader
 * compares the keys it was asked for with those present. Write builds an ordered tree in the
 * list's order, and Layout makes text of it.
 */
#include "platform/services/DataReader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace engine {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// At the file's top the path is empty and the name stands alone: "rows", not ".rows".
std::string Join(std::string_view path, std::string_view name) {
  if (path.empty()) return std::string(name);
  return std::string(path) + "." + std::string(name);
}

std::string Indexed(std::string_view path, size_t index) {
  return std::string(path) + "[" + std::to_string(index) + "]";
}

// What a designer wrote, shortened for a message. Lists and records are shown a few levels and
// items deep only: a damaged file may nest them deeper than any dump should walk.
void ShowInto(const json& value, int depth, std::string& out) {
  // Checked before adding, so the text may run past 40 by one long value; Shown makes the final
  // cut.
  if (out.size() > 40) return;
  if (!value.is_structured()) {
    out += value.dump();
    return;
  }
  const bool object = value.is_object();
  out += object ? "{" : "[";
  // Three levels are opened and the fourth is elided: [[[[1]]]] shows as [[[[...]]]]. This also
  // bounds the recursion, while an empty list at that depth still shows as [].
  if (depth >= 3 && !value.empty()) {
    out += "...";
  } else {
    size_t shown = 0;
    for (auto it = value.begin(); it != value.end() && out.size() <= 40; ++it, ++shown) {
      if (shown > 0) out += ", ";
      if (object) out += json(it.key()).dump() + ": ";
      ShowInto(*it, depth + 1, out);
    }
  }
  out += object ? "}" : "]";
}

std::string Shown(const json& value) {
  std::string text;
  ShowInto(value, 0, text);
  // 37 characters and the three dots make 40, the length at which ShowInto stops adding.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

// A limit at the float's lowest or largest value counts as no bound, so a Min of 0 with the
// largest Max reads "at least 0".
std::string RangeText(Limits limits) {
  const bool low = limits.Min > std::numeric_limits<float>::lowest();
  const bool high = limits.Max < std::numeric_limits<float>::max();
  if (low && high) return "from " + DataReader::Number(limits.Min) + " to " + DataReader::Number(limits.Max);
  if (low) return "at least " + DataReader::Number(limits.Min);
  return "at most " + DataReader::Number(limits.Max);
}

// Reads one record. It keeps references to the JSON and to the problem list, so both must outlive
// it. When the JSON is not a record, the constructor reports that once and ok_ stays false, which
// keeps its fields from being reported missing as well.
class JsonReader final : public FieldVisitor {
 public:
  JsonReader(const json& object, std::string path, std::vector<DataProblem>& problems)
      : object_(object), path_(std::move(path)), problems_(problems) {
    ok_ = object_.is_object();
    if (!ok_) Problem(path_, "should be a record { ... }, not " + Shown(object_));
  }

  // Fields in the file that no field list named.
  void Finish() {
    if (!ok_) return;
    for (const auto& [key, value] : object_.items()) {
      // seen_ holds the names the list asked for, found or not, so a key outside it belongs to no
      // field. This works only after the whole list has run.
      if (key.starts_with("//") || seen_.count(key)) continue;
      std::string known;
      for (const std::string& name : order_) known += (known.empty() ? "" : ", ") + name;
      Problem(Join(path_, key), "is not a field here (the fields are " + known + ")");
    }
  }

  void Field(std::string_view name, float& value, Need need, Limits limits) override {
    const json* v = Find(name, need);
    if (!v) return;
    // Read into a local first, so a refused number leaves the record's own value in place.
    float f = 0.0f;
    if (ReadNumber(*v, Join(path_, name), limits, f)) value = f;
  }

  void Field(std::string_view name, int32_t& value, Need need, Limits limits) override {
    const json* v = Find(name, need);
    if (!v) return;
    const std::string path = Join(path_, name);
    // Goes by how the number is written: 3.0 is refused although its value is whole.
    if (!v->is_number_integer()) {
      Problem(path, "should be a whole number, not " + Shown(*v));
      return;
    }
    // A double holds every 32-bit integer exactly, and a larger number stays large instead of
    // wrapping. The int32 bounds are tested besides the limits because those may be wider:
    // 3000000000 can pass a wide Max but not 2147483647. The narrowing below relies on this check.
    const double d = v->get<double>();
    if (d < limits.Min || d > limits.Max || d < -2147483648.0 || d > 2147483647.0) {
      Problem(path, Shown(*v) + " should be " + RangeText(limits));
      return;
    }
    value = static_cast<int32_t>(v->get<int64_t>());
  }

  void Field(std::string_view name, bool& value, Need need) override {
    const json* v = Find(name, need);
    if (!v) return;
    if (!v->is_boolean()) {
      Problem(Join(path_, name), "should be true or false, not " + Shown(*v));
      return;
    }
    value = v->get<bool>();
  }

  void Field(std::string_view name, std::string& value, Need need) override {
    const json* v = Find(name, need);
    if (!v) return;
    if (!v->is_string()) {
      Problem(Join(path_, name), "should be text in quotes, not " + Shown(*v));
      return;
    }
    value = v->get<std::string>();
  }

  void Field(std::string_view name, Vector2& value, Need need, Limits limits) override {
    // Left unset on purpose: ReadParts returns true only when both slots have been filled.
    float parts[2];
    if (ReadParts(name, need, limits, parts, 2, 2, "[x, y]")) value = {parts[0], parts[1]};
  }

  void Field(std::string_view name, Vector3& value, Need need, Limits limits) override {
    float parts[3];
    if (ReadParts(name, need, limits, parts, 3, 3, "[x, y, z]")) value = {parts[0], parts[1], parts[2]};
  }

  void Field(std::string_view name, Color& value, Need need, Limits limits) override {
    // Alpha starts at 1, so a list of three numbers gives an opaque colour. JsonWriter leaves out
    // an alpha of 1 to match.
    float parts[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (ReadParts(name, need, limits, parts, 3, 4, "[red, green, blue] or [red, green, blue, alpha]")) {
      value = Color(parts[0], parts[1], parts[2], parts[3]);
    }
  }

  void Field(std::string_view name, std::vector<float>& values, Need need, Limits limits) override {
    const json* v = Find(name, need);
    if (!v) return;
    const std::string path = Join(path_, name);
    if (!v->is_array()) {
      Problem(path, "should be a list of numbers [a, b, ...], not " + Shown(*v));
      return;
    }
    std::vector<float> read;
    bool good = true;
    for (size_t i = 0; i < v->size(); ++i) {
      float f = 0.0f;
      // ReadNumber stands left of && so that it still runs after a failure and every bad item gets
      // its own problem. With the operands swapped, the first bad item would hide the rest.
      good = ReadNumber((*v)[i], Indexed(path, i), limits, f) && good;
      read.push_back(f);
    }
    // All or nothing: one bad item keeps the old list whole, so the 0 pushed in its place never
    // reaches the record.
    if (good) values = std::move(read);
  }

  void Choice(std::string_view name, int& index, std::span<const std::string_view> names, Need need) override {
    const json* v = Find(name, need);
    if (!v) return;
    std::string allowed;
    for (size_t i = 0; i < names.size(); ++i) {
      // Three names give "a", "b" or "c"; two give "a" or "b".
      allowed += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + ("\"" + std::string(names[i]) + "\"");
    }
    if (v->is_string()) {
      const std::string text = v->get<std::string>();
      for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) {
          index = static_cast<int>(i);
          return;
        }
      }
    }
    // Reached both by a value that is not text and by text matching no name; index is unchanged in
    // either case. The match is exact, upper and lower case included.
    Problem(Join(path_, name), "should be " + allowed + ", not " + Shown(*v));
  }

  void Record(std::string_view name, const std::function<void(FieldVisitor&)>& fields, Need need) override {
    const json* v = Find(name, need);
    if (!v) return;
    // The nested reader has its own seen names, so a field name may recur at another level, and
    // its path prefix makes its problems read from the file's top.
    JsonReader nested(*v, Join(path_, name), problems_);
    nested.ReadAll(fields);
  }

  void Records(std::string_view name, RecordList& records, Need need) override {
    const json* v = Find(name, need);
    if (!v) return;
    const std::string path = Join(path_, name);
    if (!v->is_array()) {
      Problem(path, "should be a list [ {...}, {...} ], not " + Shown(*v));
      return;
    }
    // Each record starts from its kind's own values, not from the built-in record at its place.
    records.Resize(0);
    // Sized to the file's list before reading, so record i stays item i even when an item is bad.
    // A missing or wrongly typed list returns earlier and keeps the records already there.
    records.Resize(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
      JsonReader nested((*v)[i], Indexed(path, i), problems_);
      nested.ReadAll([&records, i](FieldVisitor& visitor) { records.VisitRecord(i, visitor); });
    }
  }

  void ReadAll(const std::function<void(FieldVisitor&)>& fields) {
    if (!ok_) return;
    // The list must run before Finish: it is what fills seen_, and without it every key would be
    // reported as unknown.
    fields(*this);
    Finish();
  }

 private:
  const json* Find(std::string_view name, Need need) {
    if (!ok_) return nullptr;
    const std::string key(name);
    // Noted before the lookup, so optional fields absent from the file still appear among the
    // known fields in Finish. A name asked for twice is listed once.
    if (seen_.insert(key).second) order_.push_back(key);
    const auto it = object_.find(key);
    if (it == object_.end()) {
      if (need == Need::Required) Problem(Join(path_, name), "is missing");
      return nullptr;
    }
    // A key holding null counts as present, so it fails the caller's type check ("not null")
    // instead of passing as missing.
    return &*it;
  }

  bool ReadNumber(const json& v, const std::string& path, Limits limits, float& out) {
    if (!v.is_number()) {
      Problem(path, "should be a number, not " + Shown(v));
      return false;
    }
    const double d = v.get<double>();
    // Tested as a double, before narrowing, because converting a value beyond float's range is
    // undefined. 1e39 parses as a double but stops here.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
      Problem(path, Shown(v) + " is too large");
      return false;
    }
    const float f = static_cast<float>(d);
    // Compared after narrowing, so a value written exactly at a limit passes. With a Min of 0.1f,
    // the double 0.1 is slightly below it, yet narrowed it is equal.
    if (f < limits.Min || f > limits.Max) {
      Problem(path, Number(f) + " should be " + RangeText(limits));
      return false;
    }
    out = f;
    return true;
  }

  bool ReadParts(std::string_view name, Need need, Limits limits, float* parts, size_t least, size_t most,
                 const char* shape) {
    const json* v = Find(name, need);
    if (!v) return false;
    const std::string path = Join(path_, name);
    // The upper bound also protects parts, which must have room for `most` floats.
    if (!v->is_array() || v->size() < least || v->size() > most) {
      Problem(path, std::string("should be ") + shape + ", not " + Shown(*v));
      return false;
    }
    bool good = true;
    for (size_t i = 0; i < v->size(); ++i) good = ReadNumber((*v)[i], Indexed(path, i), limits, parts[i]) && good;
    return good;
  }

  static std::string Number(float f) { return DataReader::Number(f); }

  void Problem(std::string path, std::string text) { problems_.push_back({std::move(path), std::move(text)}); }

  const json& object_;
  std::string path_;
  std::vector<DataProblem>& problems_;
  bool ok_ = false;
  // For lookup; order_ keeps the same names in the list's order for the message.
  std::set<std::string> seen_;
  std::vector<std::string> order_;
};

// A float written as its shortest decimal, so the file says 0.1 where the code says 0.1f; in the
// rare case that decimal, read as a double and then narrowed, is not the same float, every digit.
ordered_json FloatJson(float f) {
  const double shortest = std::strtod(DataReader::Number(f).c_str(), nullptr);
  // 0.1f becomes the double 0.1; widened directly it would be written as 0.10000000149011612.
  // Should Number give "?", strtod yields 0, the comparison fails for a nonzero float, and the
  // exact value is used.
  return static_cast<float>(shortest) == f ? shortest : static_cast<double>(f);
}

// Writes values as they stand, ignoring Need and Limits, so a record outside its limits is written
// without complaint and refused when read back.
class JsonWriter final : public FieldVisitor {
 public:
  ordered_json out = ordered_json::object();

  // There is one such key per record, so a second note replaces the first. The reader skips it.
  void Note(std::string_view text) override { out["//"] = std::string(text); }
  void Field(std::string_view name, float& value, Need, Limits) override { out[std::string(name)] = FloatJson(value); }
  void Field(std::string_view name, int32_t& value, Need, Limits) override { out[std::string(name)] = value; }
  void Field(std::string_view name, bool& value, Need) override { out[std::string(name)] = value; }
  void Field(std::string_view name, std::string& value, Need) override { out[std::string(name)] = value; }
  void Field(std::string_view name, Vector2& value, Need, Limits) override {
    out[std::string(name)] = ordered_json::array({FloatJson(value.x), FloatJson(value.y)});
  }
  void Field(std::string_view name, Vector3& value, Need, Limits) override {
    out[std::string(name)] = ordered_json::array({FloatJson(value.x), FloatJson(value.y), FloatJson(value.z)});
  }
  void Field(std::string_view name, Color& value, Need, Limits) override {
    ordered_json c = ordered_json::array({FloatJson(value.r), FloatJson(value.g), FloatJson(value.b)});
    if (value.a != 1.0f) c.push_back(FloatJson(value.a));
    out[std::string(name)] = c;
  }
  void Field(std::string_view name, std::vector<float>& values, Need, Limits) override {
    ordered_json list = ordered_json::array();
    for (float f : values) list.push_back(FloatJson(f));
    out[std::string(name)] = list;
  }
  void Choice(std::string_view name, int& index, std::span<const std::string_view> names, Need) override {
    // An index outside the names writes no key at all; read back, a required field would then be
    // reported missing.
    if (index >= 0 && static_cast<size_t>(index) < names.size())
      out[std::string(name)] = std::string(names[static_cast<size_t>(index)]);
  }
  void Record(std::string_view name, const std::function<void(FieldVisitor&)>& fields, Need) override {
    out[std::string(name)] = DataReader::Write(fields);
  }
  void Records(std::string_view name, RecordList& records, Need) override {
    ordered_json list = ordered_json::array();
    for (size_t i = 0; i < records.Size(); ++i) {
      list.push_back(DataReader::Write([&records, i](FieldVisitor& v) { records.VisitRecord(i, v); }));
    }
    out[std::string(name)] = list;
  }
};

void LayOut(const ordered_json& value, int indent, std::string& out) {
  const std::string oneLine = value.dump(-1, ' ', false);
  // Short lists and records go on one line, and so do records of plain values (a sound's voice)
  // that fit a wider one; the file's top record never does.
  bool flat = value.is_object();
  for (const auto& item : value) flat = flat && !item.is_structured();
  // Estimates the line with the spaces still to be added, about one per six characters. A list of
  // 90 characters at indent 4 counts as 90 + 15 + 4 = 109 and is broken up; a record of plain
  // values that size stays on one line.
  const size_t width = oneLine.size() + oneLine.size() / 6 + static_cast<size_t>(indent);
  if ((!value.is_structured() || width <= 100 || (flat && width <= 160)) &&
      !(value.is_object() && value.size() > 0 && indent == 0)) {
    std::string spaced;
    spaced.reserve(oneLine.size() + oneLine.size() / 4);
    bool inString = false;
    for (size_t i = 0; i < oneLine.size(); ++i) {
      const char c = oneLine[i];
      spaced += c;
      // Takes the backslash and the next character together, so an escaped quote does not end the
      // string and commas or colons after it get no space.
      if (inString && c == '\\' && i + 1 < oneLine.size()) {
        spaced += oneLine[++i];  // an escaped character, a quote perhaps
      } else if (c == '"') {
        inString = !inString;
      } else if (!inString && (c == ',' || c == ':')) {
        spaced += ' ';
      }
    }
    out += spaced;
    return;
  }
  const std::string pad(static_cast<size_t>(indent + 2), ' ');
  const bool object = value.is_object();
  out += object ? "{\n" : "[\n";
  size_t i = 0;
  for (auto it = value.begin(); it != value.end(); ++it, ++i) {
    out += pad;
    if (object) out += ordered_json(it.key()).dump() + ": ";
    LayOut(*it, indent + 2, out);
    // JSON allows no comma after the last item, hence the count kept beside the iterator.
    out += i + 1 < value.size() ? ",\n" : "\n";
  }
  out += std::string(static_cast<size_t>(indent), ' ') + (object ? "}" : "]");
}

}  // namespace

bool DataReader::Parse(std::string_view text, json& out, std::vector<DataProblem>& problems) {
  try {
    // A failed parse throws before the assignment, so out keeps its earlier value.
    out = json::parse(text.begin(), text.end());
    return true;
  } catch (const json::exception& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." says where; a
    // number too large for any float says "[json.exception.out_of_range.406] number overflow ...".
    std::string what = e.what();
    if (const size_t at = what.find(" at line "); at != std::string::npos) {
      what = what.substr(at + 4);
    } else if (const size_t bracket = what.find("] "); bracket != std::string::npos) {
      what = what.substr(bracket + 2);
    }
    problems.push_back({"", "is not valid JSON: " + what});
    return false;
  }
}

// Reports through problems alone, adding to what is there; a caller sharing one list across reads
// must compare its size before and after to tell whether this one went well.
void DataReader::Read(const json& object, const std::string& path, const FieldList& fields,
                      std::vector<DataProblem>& problems) {
  JsonReader reader(object, path, problems);
  reader.ReadAll(fields);
}

ordered_json DataReader::Write(const FieldList& fields) {
  JsonWriter writer;
  fields(writer);
  return writer.out;
}

std::string DataReader::Layout(const ordered_json& value) {
  std::string out;
  LayOut(value, 0, out);
  return out + "\n";
}

std::string DataReader::Message(std::string_view file, const DataProblem& problem) {
  std::string text(file);
  if (problem.Path.empty()) return text + " " + problem.Text;
  return text + ": " + problem.Path + ": " + problem.Text;
}

std::string DataReader::Number(float value) {
  char buffer[64];
  // Plain digits for the sizes a data file holds; exponents only for the huge.
  const bool plain = std::fabs(value) < 1.0e7f;
#if defined(__cpp_lib_to_chars)
  const auto format = plain ? std::chars_format::fixed : std::chars_format::general;
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
#else
  // No float to_chars (libc++ before 14, the browser build's): the fewest digits that read back
  // as the same float, as to_chars gives them.
  for (int digits = 0; digits <= 12; ++digits) {
    // %f counts digits after the point and %g counts significant ones, which start at 1, hence
    // digits + 1. For 0.1f, "0" does not read back as the same float and "0.1" does, so the loop
    // ends at digits = 1.
    const int n = std::snprintf(buffer, sizeof buffer, plain ? "%.*f" : "%.*g", plain ? digits : digits + 1,
                                static_cast<double>(value));
    if (n > 0 && n < static_cast<int>(sizeof buffer) && std::strtof(buffer, nullptr) == value) return buffer;
  }
  return "?";
#endif
}

}  // namespace engine
