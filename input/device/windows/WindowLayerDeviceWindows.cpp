/*
 * Forwards the device code's window calls to the platform layer through one stateless object
 * shared by all callers.
 */
#include "input/device/windows/WindowLayerDeviceWindows.h"

#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/window.h"

namespace {

class CWindowLayerDeviceWindows : public IDeviceWindows {
 public:
  bool IsAlive(plat::HWND window) override { return plat::IsWindow(window); }
  void PostUnique(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) override {
    plat::PostMessageUnique(window, message, wParam, lParam);
  }
  void DropPosted(plat::HWND window, plat::UINT message) override {
    plat::MSG msg;
    // The filter spans just this one message, so others stay queued; PM_REMOVE takes each match
    // out, which ends the loop.
    while (plat::PeekMessage(&msg, window, message, message, plat::PM_REMOVE)) {
    }
  }
};

}  // namespace

IDeviceWindows& WindowLayerDeviceWindows() {
  // Built on the first call and kept until the program ends; callers must not delete it.
  static CWindowLayerDeviceWindows windows;
  return windows;
}
