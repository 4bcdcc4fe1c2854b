#pragma once
// A file the game writes its results to (a report, a recording): opened when the session starts,
// so a path that cannot be written is refused before anything is played, and written once at the
// end with every error checked, the close included.
#include <string>
#include <string_view>

namespace app {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens (or creates) `path` for writing without touching what it holds yet. False with the
  // reason in `error` when it cannot be written.
  bool Open(const std::string& path, std::string* error);
  // Replaces the content with `text` and closes the file. False with the reason in `error`.
  bool Write(std::string_view text, std::string* error);
  bool IsOpen() const { return fd_ >= 0; }
  // Gives the file up unwritten (removed again if Open made it).
  void Close();
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  bool created_ = false;  // made by Open: removed again if nothing is ever written
  std::string path_;
};

}  // namespace app
