/*
 * Builds short flight file names and numbers the flights within a day. The object remembers only
 * the last day it named, so one object must serve a whole download, and any change of day restarts
 * the number at 1.
 */
#include "drivers/framework/flights/IgcNameCounter.h"

#include <cmath>

#include "core/geo/Geodesy.h"
#include "core/text/BinaryText.h"
#include "core/text/DayNumber.h"

namespace {

constexpr double kArcMinutesPerRadian = 10800.0 / M_PI;

// Base-36 digit of a whole part taken towards zero; a negative remainder is '_'.
char DigitOfWhole(double value) {
  long whole = static_cast<long>(value);
  return Base36Digit(static_cast<int>(whole % 36));
}

}  // namespace

CIgcNameCounter::CIgcNameCounter(wchar_t manufacturer, uint16_t serial)
    : m_manufacturer(manufacturer), m_serial(serial) {}

std::wstring CIgcNameCounter::MakeName(double takeoff, double angle1, double angle2) {
  if (takeoff == geo::kNoValue) takeoff = 0;
  const double day = std::trunc(takeoff);
  if (std::fabs(day - m_lastDate) > 0.001) {
    m_flightOfDay = 1;
    m_lastDate = day;
  }
  int year = 0, month = 0, dayOfMonth = 0;
  SplitDate(day, year, month, dayOfMonth);
  const int flight = m_flightOfDay++;
  std::wstring name;
  // 5 March 2024 gives the digits 4, 3 and 5.
  name += static_cast<wchar_t>(Base36Digit(year % 10));
  name += static_cast<wchar_t>(Base36Digit(month));
  name += static_cast<wchar_t>(Base36Digit(dayOfMonth));
  name += m_manufacturer;
  if (m_serial != 0) {
    // The serial number in base 36, highest digit first: 1371 gives 1, 2, 3. From 46656 on the
    // digits repeat.
    name += static_cast<wchar_t>(Base36Digit((m_serial / 1296) % 36));
    name += static_cast<wchar_t>(Base36Digit((m_serial % 1296) / 36));
    name += static_cast<wchar_t>(Base36Digit(m_serial % 36));
  } else {
    // Without a serial number, each angle gives its whole arc minutes modulo 36.
    name += static_cast<wchar_t>(DigitOfWhole(angle2 * kArcMinutesPerRadian));
    name += static_cast<wchar_t>(DigitOfWhole(angle1 * kArcMinutesPerRadian));
    // This digit moves on every 21 seconds and repeats after 756.
    name += static_cast<wchar_t>(DigitOfWhole(takeoff * 86400.0 / 21.0));
  }
  name += static_cast<wchar_t>(Base36Digit(flight));
  name += L".igc";
  return name;
}
