// The exports of a driver library. Each forwards to the one device; the
// application object starts with the first call and stops at unload.
#include <dlfcn.h>

#include <cstring>
#include <memory>

#include "core/memory/FixedAllocPool.h"
#include "drivers/framework/app/CommDllApp.h"
#include "drivers/framework/codec/DrvTextCodec.h"
#include "drivers/framework/device/CommDevice.h"
#include "drivers/framework/entry/DriverEntry.h"
#include "drivers/framework/exports/DriverInterface.h"
#include "platform/os/text/text.h"

#define DRV_EXPORT extern "C" __attribute__((visibility("default")))

// Tied to this library, so the stop runs at its unload even where a tool's
// own atexit would run it after the library is gone.
extern "C" int __cxa_atexit(void (*)(void*), void*, void*);
extern "C" void* __dso_handle;

namespace {

std::unique_ptr<CCommDllApp> g_app;

// Registered once the application object runs: it then stops at the unload
// or, when the host ends without unloading, at the exit before what it uses
// is torn down (a destructor function would run after that).
void StopLibrary() {
  if (g_app) g_app->ExitInstance();
  g_app.reset();
}

// The library's own file name, as the host installed it ("Norvik.dll").
std::wstring ModuleFile() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&ModuleFile), &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  return plat::Utf8ToWide(slash == std::string::npos ? path : path.substr(slash + 1));
}

CCommDevice& Device() {
  if (!g_app) {
    // The library's texts go through the program's own readers and writers;
    // a device may register its own in its constructor.
    SetDrvDataCodec(&GetDrvTextCodec());
    g_app = std::make_unique<CCommDllApp>(CreateDriverDevice(), DriverLogName(), ModuleFile());
    g_app->InitInstance();
    __cxa_atexit([](void*) { StopLibrary(); }, nullptr, &__dso_handle);
  }
  return *GetCurrentDevice();
}


}  // namespace

DRV_EXPORT void* SetFixedAlloc(void* pool) {
  SetGlobalFixedAlloc(static_cast<CFixedAllocPool*>(pool));
  return pool;
}

DRV_EXPORT int Version(char* buf, int size, int* needed) {
  CCommDevice& device = Device();
  return drv::Version(device, GetCurrentStore(), buf, size, needed);
}

DRV_EXPORT int SetProgress(DrvProgressCallback callback) {
  Device().SetProgress(callback);
  return 0;
}

DRV_EXPORT int DevOpen(const char* request, int length) {
  CCommDevice& device = Device();
  return drv::Open(device, GetCurrentStore(), request, length);
}

DRV_EXPORT int DevClose() { return Device().Close(); }
DRV_EXPORT int DevGetCaps(int code) { return Device().GetCaps(code); }
DRV_EXPORT int DevGetStringCaps(char* buf, int size, int* needed) {
  return drv::GetStringCaps(Device(), buf, size, needed);
}
DRV_EXPORT int DevInfo(char* buf, int size, int* needed) { return drv::Info(Device(), buf, size, needed); }
DRV_EXPORT int DevStatus() { return Device().GetStatus(); }
DRV_EXPORT int DevShutDown() { return Device().ShutDown(); }
// The two texts as pointers, not as the handheld's 32-bit numbers: a number
// cannot carry a pointer on a 64-bit host.
DRV_EXPORT int Flash(const char* file, const char* portText) {
  if (!file || !portText) return kDrvNotProvided;
  return Device().Flash(drv::Widen(file, int(strlen(file))), drv::Widen(portText, int(strlen(portText))));
}

DRV_EXPORT int DevReadFlightList(char* buf, int size, int* needed) {
  return drv::ReadFlightList(Device(), buf, size, needed);
}
DRV_EXPORT int DevReadFlight(char* buf, int size, int* needed) { return drv::ReadFlight(Device(), buf, size, needed); }
DRV_EXPORT int DevReadWaypoints(char* buf, int size, int* needed) {
  return drv::ReadWaypoints(Device(), buf, size, needed);
}
DRV_EXPORT int DevWriteWaypoints(const char* text, int length) { return drv::WriteWaypoints(Device(), text, length); }
DRV_EXPORT int DevReadRoutes(char* buf, int size, int* needed) { return drv::ReadRoutes(Device(), buf, size, needed); }
DRV_EXPORT int DevWriteRoutes(const char* text, int length) { return drv::WriteRoutes(Device(), text, length); }
DRV_EXPORT int DevReadDecl(char* buf, int size, int* needed) { return drv::ReadDecl(Device(), buf, size, needed); }
DRV_EXPORT int DevWriteDecl(const char* text, int length) { return drv::WriteDecl(Device(), text, length); }
