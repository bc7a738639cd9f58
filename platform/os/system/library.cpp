#include "platform/os/system/library.h"

#include <dlfcn.h>

#include "platform/os/fs/fs_error.h"
#include "platform/os/fs/path_map.h"

namespace plat {
namespace {
thread_local std::string t_error;
}

HMODULE LoadLibrary(std::wstring_view devicePath) {
  std::string host;
  int rc = MapDevicePath(devicePath, host);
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
  for (; table && table->ordinal != 0; ++table)
    if (table->ordinal == ordinal) return table->address;
  t_error = "no export of ordinal " + std::to_string(ordinal);
  return nullptr;
}

bool FreeLibrary(HMODULE module) { return module && dlclose(module) == 0; }

std::string GetLibraryError() { return t_error; }

}  // namespace plat
