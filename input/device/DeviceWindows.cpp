#include "input/device/DeviceWindows.h"

#include <atomic>

namespace {
// Set at start-up and read by the Reader and the screens' threads: an atomic.
std::atomic<IDeviceWindows*> g_windows{nullptr};
}  // namespace

void SetDeviceWindows(IDeviceWindows* windows) { g_windows.store(windows, std::memory_order_release); }

IDeviceWindows* GetDeviceWindows() { return g_windows.load(std::memory_order_acquire); }
