#pragma once
// The power status as the program shows and watches it: read at most once a
// second from the frame's timer, invalid after 20 s without a good read, texts
// for the map's battery display and the battery warnings. UI thread only.
#include <cstdint>
#include <string>

#include "platform/os/system/power_status.h"

// Called by every tick of the frame's timer; reads once a second at most.
void PollPowerStatus();
// The last record read; valid is false when there is none or it is too old.
void GetPowerStatus(bool& valid, plat::SYSTEM_POWER_STATUS_EX2& status);
// Level ("45%", "Chrg", "Full") and source ("Bat", "Ext", "Backup"); "---" for
// what is not known.
void FormatPowerStatus(std::wstring& level, std::wstring& source, bool withChargeLevel);
// The low and critical battery warnings; the frame's timer calls it every 10 s.
void CheckBattery();
// Percent of a battery's voltage by the table of the usual lithium cell; def
// outside 3000 .. 5000 mV.
int32_t BatteryPercentFromVoltage(int32_t millivolts, int32_t def);
// Forgets every read, check and notice (start-up, tests).
void ResetPowerStatus();
