/*
 * Tests a folder by using it: create it, make a uniquely named file, write, close and delete.
 */
#include "platform/services/WritableFolder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

FolderCheck CheckWritableFolder(const fs::path& dir) {
  FolderCheck check;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    check.problem = "it cannot be made: " + ec.message();
    return check;
  }
  if (!fs::is_directory(dir, ec)) {
    check.problem = "it is not a folder";
    return check;
  }
  // mkostemp replaces the X's in place, so the string must be writable, and unlink then gets the
  // real name.
  std::string probe = (dir / ".write-check-XXXXXX").string();
  const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
  if (fd < 0) {
    check.problem = std::string("nothing can be written there: ") + std::strerror(errno);
    return check;
  }
  // The result of close counts too, since some file systems report a failed write only there.
  const bool written = ::write(fd, "ok\n", 3) == 3;
  const bool closed = ::close(fd) == 0;
  ::unlink(probe.c_str());
  if (!written || !closed) {
    check.problem = "writing there failed";
    return check;
  }
  check.writable = true;
  return check;
}

}  // namespace engine
