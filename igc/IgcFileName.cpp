/*
 * Makes the names of flight files and keeps the flight-of-day count that goes into them.
 * MakeFileName first updates the count from the whole day of the time, then hands date, serial and
 * count to the formatter.
 */
#include "igc/IgcFileName.h"

#include <cmath>
#include <cstdio>

#include "core/text/BinaryText.h"
#include "core/text/DayNumber.h"
#include "core/text/FormatText.h"

std::wstring FormatIgcSerial(uint32_t serial) {
  // 7417 is 5 * 1296 + 26 * 36 + 1 and gives 5Q1; 46656 starts again at 000.
  return {wchar_t(Base36Digit(int(serial / 1296 % 36))), wchar_t(Base36Digit(int(serial % 1296 / 36))),
          wchar_t(Base36Digit(int(serial % 36)))};
}

std::wstring FormatLongIgcFileName(int year, int month, int day, bool serialKnown, uint32_t serial,
                                   int flightOfDay) {
  std::wstring name = FormattedText(L"%04d-%02d-%02d-", year, month, day);
  if (serialKnown)
    name += FormattedText(L"XQW-%ls-%02d.igc", FormatIgcSerial(serial).c_str(), flightOfDay);
  else
    name += FormattedText(L"XQW-QVM-%02d.igc", flightOfDay);
  return name;
}

std::wstring CIgcFileNamer::MakeFileName(double time, bool serialKnown, uint32_t serial) {
  const int day = int(std::floor(time));
  // Compared before the new day is stored; an earlier day also restarts the count.
  m_flightOfDay = day == m_dayNumber ? m_flightOfDay + 1 : 1;
  m_dayNumber = day;
  int year, month, dayOfMonth;
  SplitDate(time, year, month, dayOfMonth);
  return FormatLongIgcFileName(year, month, dayOfMonth, serialKnown, serial, m_flightOfDay);
}
