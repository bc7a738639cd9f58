#pragma once
// What the device manager asks of the window layer for the windows that hear of
// instrument values and presence: whether a window still exists, posting to it
// once, dropping what was posted and not read. Behind this interface the input
// engine needs no display; start-up registers the window layer's own
// (input/device/windows/). Without one no window counts as alive and nothing
// is posted.
#include "platform/os/types.h"

class IDeviceWindows {
 public:
  virtual ~IDeviceWindows() = default;
  virtual bool IsAlive(plat::HWND window) = 0;
  // Posts unless the same message with the same parameters is still queued.
  virtual void PostUnique(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) = 0;
  virtual void DropPosted(plat::HWND window, plat::UINT message) = 0;
};

void SetDeviceWindows(IDeviceWindows* windows);
IDeviceWindows* GetDeviceWindows();
