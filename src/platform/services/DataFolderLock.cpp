#include "platform/services/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

DataFolderLock::DataFolderLock(const std::filesystem::path& dataDir) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    problem_ = "cannot create the folder: " + ec.message();
    return;
  }
  const std::filesystem::path path = dataDir / "convoy.lock";
  // A link in its place is refused, not followed (its target would be made or locked), and a FIFO
  // cannot hang the open.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    problem_ = "cannot open " + path.string() + ": " + std::strerror(errno);
    return;
  }
  auto refuse = [&](const std::string& why) {
    problem_ = why;
    ::close(fd_);
    fd_ = -1;
  };
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    refuse("cannot inspect " + path.string() + ": " + std::strerror(errno));
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    refuse(path.string() + " is not a regular file");
    return;
  }
  // Only its owner may open it: anyone who can open a lock file can hold it and stop the game
  // saving. A lock left readable by an older copy is tightened.
  if ((st.st_mode & 07777) != 0600 && ::fchmod(fd_, 0600) != 0) {
    {
      refuse("cannot make " + path.string() + " private: " + std::strerror(errno));
      return;
    }
  }
  // flock locks belong to the open file, so even a second lock in this process is refused.
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      state_ = State::HeldByAnother;
      ::close(fd_);
      fd_ = -1;
      return;
    }
    {
      refuse("cannot lock " + path.string() + ": " + std::strerror(errno));
      return;
    }
  }
  state_ = State::Owned;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
