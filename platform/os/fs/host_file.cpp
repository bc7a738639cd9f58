#include "platform/os/fs/host_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/fs/fs_error.h"

namespace plat {
int OpenRegularFileForRead(const std::string& host, int& fd, struct stat& info) {
  fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FsErrorFromErrno(errno);
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    fd = -1;
    return kFsDenied;
  }
  return kFsOk;
}
}  // namespace plat
