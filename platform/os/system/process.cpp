#include "platform/os/system/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/fs/fs_error.h"
#include "platform/os/fs/path_map.h"

extern char** environ;

namespace plat {

int CreateProcess(std::wstring_view devicePath) {
  std::string host;
  if (const int rc = MapDevicePath(devicePath, host); rc != kFsOk) return rc;
  struct stat st {};
  if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(host.c_str(), X_OK) != 0) return kFsNotFound;
  char* argv[] = {host.data(), nullptr};
  pid_t pid = 0;
  // posix_spawn, not posix_spawnp: the mapped path is taken as it is. The
  // environment carries the device root (MVENTORA_ROOT, set with the root).
  return posix_spawn(&pid, host.c_str(), nullptr, nullptr, argv, environ);
}

}  // namespace plat
