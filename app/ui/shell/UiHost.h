#pragma once
// What the user-interface bases need of the program above them: the
// notification queue and two flags of start-up. The program registers one
// host at start-up; without one no notice is queued and both flags are off.
#include <cstdint>
#include <string>

#include "platform/os/types.h"

struct UiNotice {
  int32_t kind = 0;
  int32_t priority = 0;
  uint32_t durationMs = 0;
  std::wstring title;
  std::wstring body;
  int32_t titleSizePercent = 100;
  int32_t bodySizePercent = 100;
  int32_t sound = 0;
};

class CUiHost {
 public:
  virtual ~CUiHost() = default;
  // Queues a notification for the map view.
  virtual void QueueNotice(const UiNotice& notice) = 0;
  virtual bool IsCalibrationMode() = 0;
  virtual bool IsNewerDevice() = 0;
  // The newest point of the flight trace has its flying flag.
  virtual bool IsFlying() { return false; }
  // Runs the on-screen keyboard over parent, typing into target (may be null).
  virtual void OpenKeyboard(plat::HWND parent, plat::HWND target, bool fullScreen) {
    (void)parent;
    (void)target;
    (void)fullScreen;
  }
  virtual std::wstring ProductName() { return L"mVentora"; }
};

// The instance that asks for the program's own pictures (not the system's):
// the application's, or a marker of the process's one table without one.
void* ProgramResources();

// Null removes the host.
void SetUiHost(CUiHost* host);
CUiHost* GetUiHost();
