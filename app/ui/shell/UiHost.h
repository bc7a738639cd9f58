#pragma once
// What the user-interface bases need of the program above them: the
// notification queue and two flags of start-up. The program registers one
// host at start-up; without one no notice is queued and both flags are off.
#include <cstdint>
#include <string>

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
};

// Null removes the host.
void SetUiHost(CUiHost* host);
CUiHost* GetUiHost();
