/*
 * Turns a record text into a flight and derives its start and end as day numbers. Parse has to run
 * first: it keeps the field texts and splits date and times into integers, from which TakeoffTime
 * and then LandingTime are computed.
 */
#include "drivers/kestra/link/KestraFlightRec.h"

#include <cstdlib>

#include "core/text/DayNumber.h"
#include "drivers/framework/text/TextFields.h"

namespace {

constexpr size_t kFieldSize = 30;

// The parts of a text split at separator, each as the C library's number
// conversion reads it (0 without digits).
void SplitNumbers(const std::string& text, char separator, int& a, int& b, int& c) {
  int* parts[] = {&a, &b, &c};
  std::string_view rest = text;
  std::string part;
  for (int* p : parts) {
    rest = SplitField(rest, separator, part, kFieldSize);
    // strtol, not atoi: a device's overlong number saturates instead of overflowing.
    const long value = std::strtol(part.c_str(), nullptr, 10);
    *p = static_cast<int>(value < -99999 ? -99999 : value > 99999 ? 99999 : value);
  }
}

// 6:00:00 gives 21600 s, or 0.25 day. The clamp in SplitNumbers keeps m * 60 well within int.
double DayFractionOf(int h, int m, int s) {
  return (static_cast<double>(h) * 3600 + m * 60 + s) * 1000 / 86400000;
}

}  // namespace

int CKestraFlightRec::Parse(int index, const std::string& info) {
  flid = std::to_string(index);
  std::string* required[] = {&file, &date, &takeoffTime, &duration};
  for (int n = 0; n < 4; ++n) {
    auto field = GetField(info, '|', kFieldSize, n + 1);
    if (!field) return -20;
    *required[n] = *field;
  }
  // The pilot is optional: a missing field gives an empty name.
  pilot = GetField(info, '|', kFieldSize, 5).value_or(std::string());
  SplitNumbers(date, '-', year, month, day);
  // Two-digit years pivot at 72: 71 becomes 2071, 72 becomes 1972, and 2024 stays.
  if (year < 100) year += year < 72 ? 2000 : 1900;
  SplitNumbers(takeoffTime, ':', takeoffHours, takeoffMinutes, takeoffSeconds);
  SplitNumbers(duration, ':', durationHours, durationMinutes, durationSeconds);
  return 0;
}

double CKestraFlightRec::TakeoffTime() const {
  const double date = MakeDate(year, month, day);
  // Without this test a bad date would yield the bare time of day as a seemingly valid value.
  return date == 0 ? 0 : date + DayFractionOf(takeoffHours, takeoffMinutes, takeoffSeconds);
}

double CKestraFlightRec::LandingTime() const {
  const double takeoff = TakeoffTime();
  // Adding day fractions carries over midnight: 23:00 plus 2:00 lands at 1:00 the next day.
  return takeoff == 0 ? 0 : takeoff + DayFractionOf(durationHours, durationMinutes, durationSeconds);
}
