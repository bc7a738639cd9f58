#pragma once
// Small helpers the navigator's steps share: texts, local times, notices and
// the settings it reads.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "waypoints/tasks/nav/TaskNavHost.h"

namespace nav {

inline constexpr double kUnset = -16384.0;
inline constexpr double kSecondsPerDay = 86400.0;
inline constexpr double kQuietDays = 180.0 / kSecondsPerDay;  // 3 minutes
inline constexpr double kEarthRadius = 6370775.019839136;     // m, for the area chain's angles

inline bool IsSet(double v) { return v != kUnset; }
std::wstring Text(int32_t id, const wchar_t* english);
// The time as local time of day with seconds.
std::wstring LocalTime(double days);
double UtcOffset();
// The local day of a UTC time.
double LocalDay(double days);
// The format with each "%s" or "%d" replaced by the next argument in turn;
// a translated text never reaches printf.
std::wstring Fill(const std::wstring& format, std::initializer_list<std::wstring> args);
std::wstring Number(long value);
// An altitude or speed in the user's units with the unit.
std::wstring Altitude(double metres);
std::wstring Speed(double ms);
std::wstring Distance(double metres);
void Notify(int kind, uint32_t displayMs, const std::wstring& title, const std::wstring& body,
            std::initializer_list<uint16_t> sounds);
void MarkEvent();
// "TaskOptions"/"TaskButtonSecs" (300 without settings).
int32_t TaskButtonSecs();
// "System"/"StatTime" in days (an hour without settings).
double StatTimeDays();

}  // namespace nav
