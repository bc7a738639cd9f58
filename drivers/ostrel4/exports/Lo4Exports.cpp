// The exports of the LO4 driver library: plain functions over the one library
// object, which starts with the first call and stops when the library is
// unloaded. Nothing else is exported: no DevInfo, no routes, no declaration.
#include <dlfcn.h>

#include <memory>

#include "core/memory/FixedAllocPool.h"
#include "drivers/ostrel4/library/Lo4DriverApp.h"
#include "platform/os/text/text.h"

#define LO4_EXPORT extern "C" __attribute__((visibility("default")))

// Tied to this library, so the stop runs at its unload even where a tool's
// own atexit would run it after the library is gone.
extern "C" int __cxa_atexit(void (*)(void*), void*, void*);
extern "C" void* __dso_handle;

namespace {

std::unique_ptr<lo4::CLo4DriverApp> g_app;

// Registered once the application object runs: it then stops at the unload
// or, when the host ends without unloading, at the exit before what it uses
// is torn down (a destructor function would run after that).
void StopLibrary() {
  if (g_app) g_app->ExitInstance();
  g_app.reset();
}

// The library's file name as the host installed it, which names its settings.
std::wstring ModuleFile() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&ModuleFile), &info) || !info.dli_fname) return {};
  const std::string path = info.dli_fname;
  const size_t slash = path.rfind('/');
  return plat::Utf8ToWide(slash == std::string::npos ? path : path.substr(slash + 1));
}

lo4::CLo4DriverApp& App() {
  if (!g_app) {
    g_app = std::make_unique<lo4::CLo4DriverApp>(ModuleFile());
    g_app->InitInstance();
    __cxa_atexit([](void*) { StopLibrary(); }, nullptr, &__dso_handle);
  }
  return *g_app;
}


}  // namespace

LO4_EXPORT void* SetFixedAlloc(void* pool) {
  SetGlobalFixedAlloc(static_cast<CFixedAllocPool*>(pool));
  return pool;
}
LO4_EXPORT int Version(char* buf, int size, int* needed) { return App().Version(buf, size, needed); }
LO4_EXPORT int SetProgress(lo4::ProgressCallback callback) {
  App().SetProgress(callback);
  return 0;
}
LO4_EXPORT int DevOpen(const char* request, int length) { return App().DevOpen(request, length); }
LO4_EXPORT int DevClose() { return App().DevClose(); }
LO4_EXPORT int DevGetCaps(int code) { return App().DevGetCaps(code); }
LO4_EXPORT int DevGetStringCaps(char* buf, int size, int* needed) { return App().DevGetStringCaps(buf, size, needed); }
LO4_EXPORT int DevStatus() { return App().DevStatus(); }
LO4_EXPORT int DevReadFlightList(char* buf, int size, int* needed) { return App().DevReadFlightList(buf, size, needed); }
LO4_EXPORT int DevReadFlight(char* buf, int size, int* needed) { return App().DevReadFlight(buf, size, needed); }
LO4_EXPORT int DevReadWaypoints(char* buf, int size, int* needed) { return App().DevReadWaypoints(buf, size, needed); }
LO4_EXPORT int DevWriteWaypoints(const char* text, int length) { return App().DevWriteWaypoints(text, length); }
