#pragma once
// A file the game writes its results to (a report, a recording): opened when the session starts,
// so a path that cannot be written is refused before anything is played, and written with every
// error checked, the close included: at once at the end (Write), or streamed as it is made
// (Begin, Append, Finish).
#include <sys/types.h>

#include <string>
#include <string_view>

namespace engine {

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

  // Streaming: Begin empties the file, Append adds to it (the first failure is kept, and later
  // appends do nothing), Finish makes it durable and closes it, reporting any failure.
  bool Begin(std::string* error);
  void Append(std::string_view text);
  bool Finish(std::string* error);

  bool IsOpen() const { return fd_ >= 0; }
  // Gives the file up unwritten (removed again if Open made it).
  void Close();
  const std::string& Path() const { return path_; }
  // True when this open file is the file at `path` (or the other open file): the same device and
  // inode, however the paths are spelled, links included.
  bool IsFile(const std::string& path) const;
  bool IsSameFile(const OutputFile& other) const;

 private:
  int fd_ = -1;
  bool created_ = false;  // made by Open: removed again if nothing is ever written
  bool regular_ = false;
  std::string path_;
  std::string failure_;  // the first failed Append
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace engine
