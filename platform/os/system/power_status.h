#pragma once
// The device's power: mains or battery, the battery's charge, flags, voltage
// and chemistry, read from the kernel's power-supply folder
// (/sys/class/power_supply, one sub-folder per supply). Values the folder does
// not give stay at their "unknown" markers.
#include <string>

#include "platform/os/types.h"

namespace plat {

inline constexpr BYTE AC_LINE_OFFLINE = 0;
inline constexpr BYTE AC_LINE_ONLINE = 1;
inline constexpr BYTE AC_LINE_BACKUP_POWER = 2;
inline constexpr BYTE AC_LINE_UNKNOWN = 0xFF;
inline constexpr BYTE BATTERY_FLAG_HIGH = 0x01;
inline constexpr BYTE BATTERY_FLAG_LOW = 0x02;
inline constexpr BYTE BATTERY_FLAG_CRITICAL = 0x04;
inline constexpr BYTE BATTERY_FLAG_CHARGING = 0x08;
inline constexpr BYTE BATTERY_FLAG_NO_BATTERY = 0x80;
inline constexpr BYTE BATTERY_FLAG_UNKNOWN = 0xFF;
inline constexpr BYTE BATTERY_PERCENTAGE_UNKNOWN = 0xFF;
inline constexpr DWORD BATTERY_LIFE_UNKNOWN = 0xFFFFFFFF;
inline constexpr BYTE BATTERY_CHEMISTRY_ALKALINE = 0x01;
inline constexpr BYTE BATTERY_CHEMISTRY_NICD = 0x02;
inline constexpr BYTE BATTERY_CHEMISTRY_NIMH = 0x03;
inline constexpr BYTE BATTERY_CHEMISTRY_LION = 0x04;
inline constexpr BYTE BATTERY_CHEMISTRY_LIPOLY = 0x05;
inline constexpr BYTE BATTERY_CHEMISTRY_UNKNOWN = 0xFF;

struct SYSTEM_POWER_STATUS_EX2 {
  BYTE ACLineStatus = AC_LINE_UNKNOWN;
  BYTE BatteryFlag = BATTERY_FLAG_UNKNOWN;
  BYTE BatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
  DWORD BatteryLifeTime = BATTERY_LIFE_UNKNOWN;      // seconds
  DWORD BatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;  // seconds
  BYTE BackupBatteryFlag = BATTERY_FLAG_UNKNOWN;
  BYTE BackupBatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
  DWORD BatteryVoltage = 0;  // millivolts
  LONG BatteryCurrent = 0;   // milliamperes
  BYTE BatteryChemistry = BATTERY_CHEMISTRY_UNKNOWN;
};

// Fills what the power-supply folder tells; false (the record untouched but for
// its markers) when there is no such folder. size must be at least the record's.
BOOL GetSystemPowerStatusEx2(SYSTEM_POWER_STATUS_EX2* status, DWORD size, BOOL update);

// Where the supplies are looked for (tests point it at a folder of their own);
// empty restores the kernel's.
void SetPowerSupplyRoot(const std::string& folder);

}  // namespace plat
