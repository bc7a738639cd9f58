#pragma once
// The settings the flight computer's per-fix objects read, copied out of the
// live settings under their shared lock: a change on the UI thread never
// tears a value the Reader thread is using. Without a settings object the
// defaults of a new profile stand.
#include <cstdint>
#include <string>

struct SFlightSettings {
  // "System"
  bool recovery = true;
  int32_t recoveryInterval = 0;  // ms; without settings every save writes
  bool wind1 = true;  // drift of the circle centre
  bool wind2 = true;  // circle fit
  bool wind3 = true;  // airspeed iteration
  int32_t glideRatioSecs = 180;
  int32_t varioAvgSeconds = 20;
  int32_t optLegs = 5;
  int32_t statTime = 3600;
  int32_t stat25Time = 9000;
  // "Loger"
  int32_t startType = 2;
  // "FlightProps"
  bool autoQnh = true;
  // run-time: the engine switch, toggled by the engine command
  bool engineSwitch = false;
  bool haveSettings = false;
};

SFlightSettings ReadFlightSettings();
// "Recovery" alone, for the per-fix saves.
bool RecoveryEnabled();
// "RecoverFolder".
std::wstring RecoveryFolder();
// The recovery file of that name in the recovery folder.
std::wstring RecoveryFilePath(const std::wstring& folder, const wchar_t* name);
// The engine switch lives in the settings object at run time.
void SetEngineSwitch(bool on);
bool GetEngineSwitch();
