/*
 * Refines a creation error by probing upward for the nearest folder that exists.
 */
#include "platform/os/fs/making_error.h"

#include <unistd.h>

#include <cerrno>

namespace plat {

int ErrnoOfMaking(const std::string& host, int err) {
  if (err != ENOENT) return err;
  // The nearest folder above that exists decides.
  std::string folder = host;
  do {
    const size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos) return err;
    folder.erase(slash == 0 ? 1 : slash);
  } while (access(folder.c_str(), F_OK) != 0 && folder != "/");
  // errno is looked at only after access has failed, so an older value cannot decide.
  return access(folder.c_str(), W_OK) != 0 && errno == EROFS ? EROFS : err;
}

}  // namespace plat
