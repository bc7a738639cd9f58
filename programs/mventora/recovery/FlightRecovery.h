#pragma once
// The application's side of the flight recovery: every state file of the
// recovery folder loaded, deleted or archived together, the new-flight
// reset, and the settings' own marker among the state files.
#include <string>

// After a recovery was accepted: wind, thermals, task, statistics and trace
// from their files (a module whose file fails starts empty; the distance
// optimiser always starts anew). What came back and what did not, as the
// pilot is told it.
std::wstring LoadAllFlightState();
struct SRecoveredState;
// The line that tells the pilot what came back.
std::wstring RecoveryReport(const SRecoveredState& state, bool task);
// The settings marker and the state files of wind, thermals, optimiser, task,
// statistics and trace (the logger's two files belong to the logger).
void DeleteAllFlightState();
// A new flight: every module of the flight state empty, the task's navigation
// at its first point.
void ResetAllFlightState();

// The settings marker "mqv_settings.rcv": the version header alone. Saved at
// most once a recovery interval unless forced; true while recovery is off.
bool SaveSettingsMarker(bool force);

// The names of the state files in archive order.
inline constexpr const wchar_t* kStateFileNames[] = {
    L"mqv_settings.rcv", L"mqv_wind.rcv",    L"mqv_thermals.rcv", L"mqv_fltopt.rcv", L"mqv_task.rcv",
    L"mqv_fltstat.rcv",  L"mqv_histbuf.rcv", L"mqv_loger.rcv",    L"mqv_log.rcv",    L"mqv_warn.rcv"};
