/*
 * Converts between calendar fields and day numbers, doubles whose whole part counts days and whose
 * fraction is the time of day. Building a date and splitting one are inverse and share
 * kDayNumberOffset, so a change to the count in one must be matched in the other. Whole days go by
 * the floor and DayFraction is made positive, which keeps date and time in step before day 0.
 */
#include "core/text/DayNumber.h"

#include <cmath>
#include <cstdint>

#include "core/text/NumberText.h"
#include "platform/os/thread/clock.h"

namespace {

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr double kMsPerDay = 86400000.0;

int MonthLength(int year, int month) { return month == 2 && IsLeapYear(year) ? 29 : kMonthDays[month - 1]; }

double FromSystemTime(const plat::SystemTime& t) {
  return MakeDate(t.year, t.month, t.day) + MakeTime(t.hour, t.minute, t.second, t.milliseconds);
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool DateFromYmd(int year, int month, int day, double& days) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > MonthLength(year, month))
    return false;
  int dayOfYear = day;
  for (int m = 1; m < month; ++m) dayOfYear += MonthLength(year, m);
  const int y = year - 1;
  // The sum is the day's number counted from 1 January of year 1, which is 1; y / 4 - y / 100 + y
  // / 400 adds a day for each leap year before this one.
  days = static_cast<double>(y * 365 + y / 4 - y / 100 + y / 400 + dayOfYear - kDayNumberOffset);
  return true;
}

double MakeDate(int year, int month, int day) {
  double days = 0;
  return DateFromYmd(year, month, day, days) ? days : 0;
}

void SplitDate(double days, int& year, int& month, int& day) {
  int weekday;
  SplitDate(days, year, month, day, weekday);
}

// Whole days count from the floor, so that a day before day 0 keeps its date
// at midnight as well as during the day.
void SplitDate(double days, int& year, int& month, int& day, int& weekday) {
  year = month = day = weekday = 0;
  // Written as a negation so that NaN is caught too; the fields then stay 0, as they do for days
  // before year 1.
  if (!(std::fabs(days) < 1e9)) return;
  const int64_t n = static_cast<int64_t>(std::floor(days)) + kDayNumberOffset;
  if (n < 1) return;
  // Day 1 of the count is a Monday, so 0 is Sunday and 6 is Saturday.
  weekday = static_cast<int>(n % 7);
  int64_t d = n - 1;
  int64_t y = 1 + 400 * (d / 146097);
  d %= 146097;
  int64_t c = d / 36524;
  d %= 36524;
  // The last day of a 400-year cycle has d = 146096, and 146096 / 36524 = 4 would put it in a
  // fifth century. It is 31 December of the fourth, so the division is taken back. The test on r
  // does the same for the last day of a leap year, where 1460 / 365 = 4.
  if (c == 4) c = 3, d += 36524;
  const int64_t q = d / 1461;
  d %= 1461;
  int64_t r = d / 365;
  d %= 365;
  if (r == 4) r = 3, d += 365;
  year = static_cast<int>(y + 100 * c + 4 * q + r);
  month = 1;
  while (d >= MonthLength(year, month)) d -= MonthLength(year, month++);
  day = static_cast<int>(d) + 1;
}

double MakeTime(int hours, int minutes, int seconds, int milliseconds) {
  const double ms = (static_cast<uint16_t>(hours) * 3600.0 + static_cast<uint16_t>(minutes) * 60.0 +
                     static_cast<uint16_t>(seconds)) * 1000.0 + static_cast<uint16_t>(milliseconds);
  return ms / kMsPerDay;
}

void SplitTime(double days, int& hours, int& minutes, int& seconds, int& milliseconds) {
  const double f = DayFraction(days);
  // Adding 0.5 rounds to the nearest millisecond; a fraction stored slightly too small could
  // otherwise show 8:05:00 as 8:04:59.999.
  const int64_t total = std::isfinite(f) ? static_cast<int64_t>(f * kMsPerDay + 0.5) : 0;
  const int64_t rest = total % 60000;
  const int64_t allMinutes = total / 60000;
  hours = static_cast<int>(allMinutes / 60);
  minutes = static_cast<int>(allMinutes % 60);
  seconds = static_cast<int>(rest / 1000);
  milliseconds = static_cast<int>(rest % 1000);
}

void SplitTimeRounded(double days, int& hours, int& minutes, int& seconds) {
  int milliseconds;
  // Whole seconds are rounded before the split, so 10:59:59.6 becomes 11:00:00 and never shows 60
  // seconds.
  SplitTime(RoundHalfAway(days * 86400) / 86400, hours, minutes, seconds, milliseconds);
}

double RoundToMinute(double days) { return RoundHalfAway(days * 1440) / 1440; }

int DayOfYear(double days) {
  int year, month, day;
  SplitDate(days, year, month, day);
  return static_cast<int>(std::floor(days) - MakeDate(year, 1, 1)) + 1;
}

double DayFraction(double days) {
  const double f = days - std::trunc(days);
  // For -0.25 the cut leaves -0.25, which becomes 0.75: 18:00 on the day before day 0.
  return f < 0 ? f + 1 : f;
}

double NowLocal() {
  plat::SystemTime t{};
  plat::GetLocalTime(t);
  return FromSystemTime(t);
}

double NowUtc() {
  plat::SystemTime t{};
  plat::GetSystemTime(t);
  return FromSystemTime(t);
}

int MillisecondsBetween(double a, double b) {
  const double ms = std::trunc((a - b) * kMsPerDay);
  // NaN and values outside int are settled before the cast, which would be undefined for them; the
  // result stops at the int limits, reached after about 24.8 days.
  if (std::isnan(ms)) return 0;
  if (ms >= 2147483647.0) return 2147483647;
  if (ms <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(ms);
}

int ExpandTwoDigitYear(int year) {
  if (year < 0 || year >= 100) return year;
  // 71 becomes 2071 and 72 becomes 1972.
  return year < 72 ? 2000 + year : 1900 + year;
}
