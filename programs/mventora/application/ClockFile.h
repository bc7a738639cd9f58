#pragma once
// The handheld's clock file ("\ResidentFlash\initdatetime.txt": an ISO 8601
// date and time on its first line) set the system clock and time zone when it
// was ahead. Here the host clock is never touched: the file's time, when it is
// ahead, becomes an offset of the program's own clock, and only when the
// pilot asks for it (--clock-from-file).
#include <string>

inline constexpr const wchar_t* kClockFile = L"\\ResidentFlash\\initdatetime.txt";

// Days the file's time is ahead of now (days, UTC); 0 when the file is
// missing, empty, unreadable or not ahead.
double ClockFileOffset(const std::wstring& path, double now);
