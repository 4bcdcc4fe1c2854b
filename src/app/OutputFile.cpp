/*
 * Holds one POSIX descriptor between an early Open and a single Write. Open leaves existing bytes
 * alone; Write takes the descriptor over, empties a regular file, writes the whole text, syncs and
 * closes. Until Write begins, Close or the destructor removes a file that Open created.
 */
#include "app/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

OutputFile::~OutputFile() { Close(); }

void OutputFile::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  if (created_) ::unlink(path_.c_str());
  created_ = false;
}

bool OutputFile::Open(const std::string& path, std::string* error) {
  path_ = path;
  // O_NONBLOCK keeps a FIFO without a reader from hanging the game here.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0 && errno == ENOENT) {
    // O_EXCL makes created_ true only when this call made the file, so Close never unlinks one
    // that appeared between the two opens.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    created_ = fd_ >= 0;
  }
  if (fd_ < 0) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  const int flags = ::fcntl(fd_, F_GETFL);
  // Left non-blocking, a full pipe would fail the write with EAGAIN, which Write reports as an
  // error.
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  return true;
}

bool OutputFile::Write(std::string_view text, std::string* error) {
  if (fd_ < 0) {
    *error = "cannot write " + path_ + ": it is not open";
    return false;
  }
  const int fd = fd_;
  // From here the local owns the descriptor, so the destructor neither closes it twice nor removes
  // a partly written file.
  fd_ = -1;
  created_ = false;
  auto fail = [&](const char* step) {
    *error = std::string(step) + " " + path_ + " failed: " + std::strerror(errno);
    ::close(fd);
    return false;
  };
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (regular && ::ftruncate(fd, 0) != 0) return fail("emptying");
  while (!text.empty()) {
    const ssize_t put = ::write(fd, text.data(), text.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return fail("writing");
    }
    text.remove_prefix(static_cast<size_t>(put));
  }
  if (regular && ::fsync(fd) != 0) return fail("flushing");
  if (::close(fd) != 0) {
    *error = "closing " + path_ + " failed: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace app
