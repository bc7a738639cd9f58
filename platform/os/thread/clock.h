#pragma once
// The calendar clock of the handheld: the time in UTC and in local time, split
// into its fields.
#include <cstdint>

namespace plat {

struct SystemTime {
  uint16_t year;
  uint16_t month;      // 1-12
  uint16_t dayOfWeek;  // 0 Sunday
  uint16_t day;
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
  uint16_t milliseconds;
};

void GetSystemTime(SystemTime& out);  // UTC
void GetLocalTime(SystemTime& out);

}  // namespace plat
