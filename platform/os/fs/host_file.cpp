#include "platform/os/fs/host_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/fs/fs_error.h"

namespace plat {
int OpenRegularFileForRead(const std::string& host, int& fd, struct stat& info) {
  // Without blocking: a FIFO in a file's place would wait for a writer for ever.
  fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return FsErrorFromErrno(errno);
  const bool known = fstat(fd, &info) == 0;
  const int err = errno;
  if (!known || !S_ISREG(info.st_mode)) {
    close(fd);
    fd = -1;
    return known ? kFsNotAFile : FsErrorFromErrno(err);
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return kFsOk;
}
}  // namespace plat
