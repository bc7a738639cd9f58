/*
 * Keeps the device root and the program's handheld path, both guarded by g_mutex. A folder from
 * the arguments, the environment or the defaults goes through SetDeviceRoot, which creates and
 * resolves it before storing it; a refused folder leaves the former root in place and its reason
 * in g_problem.
 */
#include "platform/os/fs/device_root.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/os/fs/fs_error.h"
#include "platform/os/text/text.h"

namespace plat {
namespace {

std::mutex g_mutex;
std::string g_root;          // resolved, no trailing '/'
std::wstring g_programFile;  // empty: derived from the executable's name

std::string DefaultRoot() {
  if (const char* data = getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/mventora/device";
  if (const char* home = getenv("HOME"); home && *home) return std::string(home) + "/.local/share/mventora/device";
  return "/tmp/mventora-device";
}

std::string g_problem;       // why the last folder asked could not be the root

// Takes g_mutex itself, so MakeRoot and SetDeviceRoot must be called without it: the mutex is not
// recursive.
int Refuse(const std::string& dir, const std::string& why) {
  std::lock_guard lock(g_mutex);
  g_problem = dir + ": " + why;
  return kFsIoError;
}

int MakeRoot(const std::string& dir, std::string& resolved) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Kept because it names the real cause; after a failed creation realpath would often report only
  // a missing path.
  const std::string made = ec ? ec.message() : std::string();
  char buf[PATH_MAX];
  if (!realpath(dir.c_str(), buf)) return Refuse(dir, made.empty() ? std::strerror(errno) : made);
  if (!std::filesystem::is_directory(buf, ec)) return Refuse(dir, "not a folder");
  resolved = buf;
  if (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
  return kFsOk;
}

std::wstring ExecutableName() {
  char buf[PATH_MAX];
  // readlink writes no terminating zero; the byte held back leaves room for it.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return L"mVentora";
  buf[n] = 0;
  const char* slash = strrchr(buf, '/');
  return Utf8ToWide(slash ? slash + 1 : buf);
}

}  // namespace

int SetDeviceRoot(const std::string& hostDir) {
  if (hostDir.empty()) return kFsInvalidPath;
  std::string resolved;
  int rc = MakeRoot(hostDir, resolved);
  if (rc != kFsOk) return rc;
  std::lock_guard lock(g_mutex);
  g_root = resolved;
  // Driver libraries carry their own copy of this layer and find the root here.
  setenv("MVENTORA_ROOT", resolved.c_str(), 1);
  return kFsOk;
}

std::string DeviceRootProblem() {
  std::lock_guard lock(g_mutex);
  return g_problem;
}

std::string DefaultDeviceRootFolder() {
  const char* env = getenv("MVENTORA_ROOT");
  return env && *env ? env : DefaultRoot();
}

int InitDeviceRoot(int& argc, char** argv) {
  std::string chosen;
  for (int i = 1; i < argc; ++i) {
    int taken = 0;
    // A "--root" with no folder after it is not taken and stays among the arguments.
    if (strcmp(argv[i], "--root") == 0 && i + 1 < argc) {
      chosen = argv[i + 1];
      taken = 2;
    } else if (strncmp(argv[i], "--root=", 7) == 0) {
      chosen = argv[i] + 7;
      taken = 1;
    }
    if (taken) {
      // Moves the closing null along too: with argc 4 and "--root" at 1, entries 3 and 4 go to 1
      // and 2, and argc becomes 2.
      for (int j = i; j + taken <= argc; ++j) argv[j] = argv[j + taken];
      argc -= taken;
      break;
    }
  }
  if (chosen.empty()) chosen = DefaultDeviceRootFolder();
  return SetDeviceRoot(chosen);
}

std::string GetDeviceRoot() {
  {
    std::lock_guard lock(g_mutex);
    if (!g_root.empty()) return g_root;
  }
  // Called between the two locks, as it locks too. If it fails the result is empty, and the next
  // call tries again.
  SetDeviceRoot(DefaultDeviceRootFolder());
  std::lock_guard lock(g_mutex);
  return g_root;
}

std::wstring GetProgramFile() {
  std::lock_guard lock(g_mutex);
  if (g_programFile.empty()) g_programFile = L"\\Program Files\\mVentora\\" + ExecutableName();
  return g_programFile;
}

void SetProgramFile(const std::wstring& devicePath) {
  std::lock_guard lock(g_mutex);
  g_programFile = devicePath;
}

}  // namespace plat
