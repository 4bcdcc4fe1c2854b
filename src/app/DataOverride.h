#pragma once
// --data PATH: a balance run's tuning. A file replaces the shipped data file it is named after
// ("rows.json", or "rows-wide.json" for a variant of it); a folder replaces the whole data folder.
// The data is read again at once, so the run plays with it; the override lasts while the scope
// does, and the shipped data is read back when it ends.
#include <string>

namespace app {

class DataOverride {
 public:
  DataOverride() = default;
  ~DataOverride();
  DataOverride(const DataOverride&) = delete;
  DataOverride& operator=(const DataOverride&) = delete;

  enum class Outcome { Used, WrongName, Unreadable };
  // `error` says why the path was refused (nothing is changed then).
  Outcome Use(const std::string& path, std::string* error);

 private:
  bool used_ = false;
};

// The data file a file named `fileName` stands for ("rows-wide.json" -> "rows.json"); empty when
// it is named after none.
std::string DataFileFor(const std::string& fileName);

}  // namespace app
