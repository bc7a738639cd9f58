#pragma once
// What the user-interface bases need of the rest of the program and that is
// built above them: values of the program's settings, the notification queue
// and two start-up flags. The program registers one host at start-up; without
// one the bases behave as without a settings object (defaults, no notices).
#include <cstdint>
#include <string>
#include <vector>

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
  // A value of the settings ("BatteryLevelLow", "PropSheetCursors" ...).
  virtual int32_t GetSettingInt(const wchar_t* name, int32_t def) = 0;
  // A list of 16-bit values of the settings ("Assignments", "KbdMap"); empty when absent.
  virtual std::vector<uint16_t> GetSettingShorts(const wchar_t* name) = 0;
  virtual void SetSettingShorts(const wchar_t* name, const std::vector<uint16_t>& values) = 0;
  // Queues a notification for the map view.
  virtual void QueueNotice(const UiNotice& notice) = 0;
  virtual bool IsCalibrationMode() = 0;
  virtual bool IsNewerDevice() = 0;
};

// Null removes the host.
void SetUiHost(CUiHost* host);
CUiHost* GetUiHost();
