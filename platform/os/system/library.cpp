/*
 * Maps library paths to host files, loads them with dlopen and looks up symbols by name or
 * ordinal. Host paths are checked against a process-wide folder list behind a mutex, so folders
 * must be added before a library in them is asked for. Failure texts are kept per thread, and a
 * later success does not clear them.
 */
#include "platform/os/system/library.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/os/fs/fs_error.h"
#include "platform/os/fs/path_map.h"
#include "platform/os/text/text.h"

namespace plat {
namespace {
thread_local std::string t_error;
std::mutex g_foldersLock;
std::vector<std::string> g_hostFolders;  // each ends with '/'
}  // namespace

void AddHostLibraryFolder(const std::string& hostFolder) {
  if (hostFolder.empty() || hostFolder[0] != '/') return;
  std::string folder = hostFolder;
  // The closing slash lets MapLibraryPath compare whole folder strings, and makes /opt/app and
  // /opt/app/ one entry.
  if (folder.back() != '/') folder += '/';
  std::lock_guard lock(g_foldersLock);
  for (const std::string& known : g_hostFolders)
    if (known == folder) return;
  g_hostFolders.push_back(folder);
}

std::vector<std::string> GetHostLibraryFolders() {
  std::lock_guard lock(g_foldersLock);
  return g_hostFolders;
}

int MapLibraryPath(std::wstring_view path, std::string& hostPath) {
  if (path.empty() || path[0] != L'/') return MapDevicePath(path, hostPath);
  const std::string host = WideToUtf8(std::wstring(path));
  const size_t slash = host.rfind('/');
  const std::string folder = host.substr(0, slash + 1), name = host.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return kFsInvalidPath;
  std::lock_guard lock(g_foldersLock);
  for (const std::string& known : g_hostFolders)
    if (known == folder) {
      hostPath = host;
      return kFsOk;
    }
  return kFsOutsideRoot;
}

HMODULE LoadLibrary(std::wstring_view devicePath) {
  std::string host;
  int rc = MapLibraryPath(devicePath, host);
  if (rc != kFsOk) {
    t_error = rc == kFsOutsideRoot ? "path leaves the device root" : "invalid library path";
    return nullptr;
  }
  void* handle = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* err = dlerror();
    t_error = err ? err : "cannot load library";
  }
  return handle;
}

void* GetProcAddress(HMODULE module, const char* name) {
  if (!module || !name) return nullptr;
  // Clears any older error, so that the text read after a failed dlsym belongs to this lookup.
  dlerror();
  void* symbol = dlsym(module, name);
  if (!symbol) {
    const char* err = dlerror();
    t_error = err ? err : "symbol not found";
  }
  return symbol;
}

void* GetProcAddress(HMODULE module, unsigned ordinal) {
  if (!module) return nullptr;
  const auto* table = static_cast<const OrdinalExport*>(GetProcAddress(module, kOrdinalTableSymbol));
  // A zero ordinal ends the table, so ordinal 0 is not found. A library without the table skips
  // the loop and gets the same error text.
  for (; table && table->ordinal != 0; ++table)
    if (table->ordinal == ordinal) return table->address;
  t_error = "no export of ordinal " + std::to_string(ordinal);
  return nullptr;
}

bool FreeLibrary(HMODULE module) { return module && dlclose(module) == 0; }

std::string GetLibraryError() { return t_error; }

}  // namespace plat
