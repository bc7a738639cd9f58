#pragma once
// Texts of day numbers: the user's regional forms (GetDateFormatRow), the
// fixed forms of logs and IGC headers, and ISO 8601.
#include <string>
#include <string_view>

void FormatDate(std::wstring& out, double days);
// Whole seconds; without seconds the time is rounded to the minute first.
void FormatTime(std::wstring& out, double days, bool withSeconds);
// Hours and minutes, and the seconds (with AM/PM in the 12-hour forms).
void FormatTimeParts(double days, std::wstring& hoursAndMinutes, std::wstring& seconds);
void FormatDateTime(std::wstring& out, double days);  // date, blank, time with seconds

// Logs: "dd.mm.yy" for a whole day, "hh:mm:ss" for less than a day, else both;
// milliseconds appended to a time on request.
void FormatDateTimeShort(std::wstring& out, double days, bool withMilliseconds);
void FormatDateDdMmYy(std::wstring& out, double days);  // "ddmmyy" of IGC headers

// "yyyy-mm-ddThh:mm:ss", only "Thh:mm:ss" on day 0.
void FormatIsoDateTime(std::wstring& out, double days);
void FormatIsoDate(std::wstring& out, double days);
// Date, time, fraction of seconds and offset, each optional; the offset is
// taken off so the result is UTC. A field that does not parse counts as 0.
double ParseIsoDateTime(std::wstring_view text);
