/*
 * Owns one file descriptor from opening to closing. Open takes it and notes the file's device and
 * inode, Begin empties the file, Append writes to it, and Finish flushes and closes it. Until
 * Begin runs, Close or the destructor removes a file that Open created; from then on the file
 * stays, however the writing went.
 */
#include "platform/services/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

bool WriteAllText(int fd, std::string_view text) {
  // One write may take only part of the text, so the loop drops what was taken and goes on; a call
  // interrupted by a signal is repeated.
  while (!text.empty()) {
    const ssize_t put = ::write(fd, text.data(), text.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

}  // namespace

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
    // O_EXCL makes this fail if the file has appeared since the first try, so created_ is set only
    // for a file made here.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    created_ = fd_ >= 0;
  }
  if (fd_ < 0) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  // With the flag cleared, later writes to a full pipe wait for room instead of failing with
  // EAGAIN.
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  struct stat st {};
  if (::fstat(fd_, &st) == 0) {
    regular_ = S_ISREG(st.st_mode);
    device_ = st.st_dev;
    inode_ = st.st_ino;
  }
  return true;
}

bool OutputFile::IsFile(const std::string& path) const {
  struct stat st {};
  return fd_ >= 0 && ::stat(path.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

bool OutputFile::IsSameFile(const OutputFile& other) const {
  return fd_ >= 0 && other.fd_ >= 0 && device_ == other.device_ && inode_ == other.inode_;
}

bool OutputFile::Begin(std::string* error) {
  if (fd_ < 0) {
    *error = "cannot write " + path_ + ": it is not open";
    return false;
  }
  created_ = false;  // kept from now on, whatever it holds
  failure_.clear();
  // Pipes and terminals cannot be truncated, so only a regular file is emptied.
  if (regular_ && ::ftruncate(fd_, 0) != 0) {
    *error = "emptying " + path_ + " failed: " + std::strerror(errno);
    return false;
  }
  return true;
}

void OutputFile::Append(std::string_view text) {
  if (fd_ < 0 || !failure_.empty()) return;
  if (!WriteAllText(fd_, text)) failure_ = "writing " + path_ + " failed: " + std::strerror(errno);
}

bool OutputFile::Finish(std::string* error) {
  if (fd_ < 0) {
    *error = "cannot write " + path_ + ": it is not open";
    return false;
  }
  // Given up first, so that every return below leaves the object closed and the destructor has
  // nothing left to close or remove.
  const int fd = fd_;
  fd_ = -1;
  created_ = false;
  if (!failure_.empty()) {
    *error = failure_;
    ::close(fd);
    return false;
  }
  if (regular_ && ::fsync(fd) != 0) {
    *error = "flushing " + path_ + " failed: " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    *error = "closing " + path_ + " failed: " + std::strerror(errno);
    return false;
  }
  return true;
}

bool OutputFile::Write(std::string_view text, std::string* error) {
  if (!Begin(error)) {
    Close();
    return false;
  }
  Append(text);
  return Finish(error);
}

}  // namespace engine
