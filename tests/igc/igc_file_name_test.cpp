/*
 * Checks the long flight file name, both formatted from given values and made by a namer that
 * counts the flights of a day.
 */
#include "igc/IgcFileName.h"

#include <gtest/gtest.h>

#include "core/text/DayNumber.h"

TEST(IgcFileName, LongNames) {
  // 7417 = 5 * 1296 + 26 * 36 + 1, which is 5Q1 in base 36.
  EXPECT_EQ(FormatLongIgcFileName(2024, 5, 3, true, 7417, 2), L"2024-05-03-XQW-5Q1-02.igc");
  EXPECT_EQ(FormatLongIgcFileName(2024, 12, 31, true, 0, 1), L"2024-12-31-XQW-000-01.igc");
  EXPECT_EQ(FormatLongIgcFileName(2024, 12, 31, true, 46655, 1), L"2024-12-31-XQW-ZZZ-01.igc");
  // Serials beyond three base-36 digits keep their low digits.
  EXPECT_EQ(FormatLongIgcFileName(2024, 12, 31, true, 46656 + 35, 1), L"2024-12-31-XQW-00Z-01.igc");
  // With false the serial is ignored and QVM takes its place.
  EXPECT_EQ(FormatLongIgcFileName(2024, 1, 9, false, 7417, 10), L"2024-01-09-XQW-QVM-10.igc");
}

TEST(IgcFileName, FlightOfDayCountsWithinOneDay) {
  CIgcFileNamer namer;
  const double day = MakeDate(2024, 5, 3);
  EXPECT_EQ(namer.MakeFileName(day + 0.4, true, 7417), L"2024-05-03-XQW-5Q1-01.igc");
  EXPECT_EQ(namer.MakeFileName(day + 0.6, true, 7417), L"2024-05-03-XQW-5Q1-02.igc");
  // A new date starts the count at 01 again.
  EXPECT_EQ(namer.MakeFileName(day + 1.1, false, 0), L"2024-05-04-XQW-QVM-01.igc");
  EXPECT_EQ(namer.GetFlightOfDay(), 1);
}
