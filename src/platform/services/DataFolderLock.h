#pragma once
// One copy of the game owns a data folder at a time: an advisory lock on <folder>/convoy.lock,
// held while this object lives and dropped by the system if the process dies. The lock file is
// private to its owner (0600) and never a link. A copy that cannot own the folder, for whatever
// reason, saves nothing there: only Owned may write.
#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
 public:
  enum class State {
    Owned,          // this copy holds the lock
    HeldByAnother,  // another running copy holds it: play on without saving
    Unavailable,    // no lock could be made (no folder, a link or folder in its place, ENOLCK, another
                    // user's file); see Problem(). Also plays on without saving
  };

  // Creates the folder when it is missing, then takes the lock without waiting.
  explicit DataFolderLock(const std::filesystem::path& dataDir);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  State GetState() const { return state_; }
  const std::string& Problem() const { return problem_; }

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
  std::string problem_;
};

}  // namespace engine
