#pragma once
// Reads records from a data file's JSON by their field lists (platform/runtime/Fields.h), and
// writes them back. Every problem is kept with the path of the field from the file's top, as a
// designer finds it in the file: "rows[2].lanes[1]" and what was expected there. Unknown fields
// are problems too (a misspelt name would otherwise be ignored); keys that start with "//" are
// comments. Fields missing from the file keep the record's own values unless they are required.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/Fields.h"

namespace engine {

struct DataProblem {
  std::string Path;  // "rows[2].lanes[1]"; empty for the file as a whole
  std::string Text;  // "7.5 lies inside box 1"
};

class DataReader {
 public:
  using FieldList = std::function<void(FieldVisitor&)>;

  // Parses `text` as JSON; false (with the problem, at its line and column) when it is not.
  static bool Parse(std::string_view text, nlohmann::json& out, std::vector<DataProblem>& problems);
  // Reads the fields listed by `fields` from `object`, found at `path` in its file.
  static void Read(const nlohmann::json& object, const std::string& path, const FieldList& fields,
                   std::vector<DataProblem>& problems);
  template <class T>
  static void ReadRecord(const nlohmann::json& object, T& record, std::vector<DataProblem>& problems) {
    Read(
        object, "", [&record](FieldVisitor& v) { record.Fields(v); }, problems);
  }

  // The fields' values as JSON, as a data file holds them.
  static nlohmann::ordered_json Write(const FieldList& fields);
  template <class T>
  static nlohmann::ordered_json WriteRecord(T& record) {
    return Write([&record](FieldVisitor& v) { record.Fields(v); });
  }
  // JSON laid out for people: two-space indents, short lists and records on one line.
  static std::string Layout(const nlohmann::ordered_json& value);

  // "data/rows.json: rows[2].lanes[1]: 7.5 lies inside box 1".
  static std::string Message(std::string_view file, const DataProblem& problem);
  // A number as a designer wrote it: the shortest text that reads back as the same float.
  static std::string Number(float value);
};

}  // namespace engine
