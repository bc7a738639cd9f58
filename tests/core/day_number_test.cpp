/*
 * Checks the arithmetic that turns dates and times into day numbers and back. Day 0 is 1899-12-30,
 * the whole part counts days and the fraction is the time of day; negative values are floored, so
 * the fraction still runs forward from midnight. Known dates, a walk over the whole range,
 * rejected input and values near rounding limits are covered. The last test compares the clock
 * functions with the system clock.
 */
#include "core/text/DayNumber.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace {

// Weekdays count from 0 for Sunday: day 1, 1899-12-31, has weekday 0.
struct DateCase {
  int year, month, day;
  double days;
  int weekday;
};

// Days 60 and 61 are 28 February and 1 March 1900, since 1900 has no leap day. The first and last
// rows are the ends of the supported range.
const DateCase kDates[] = {
    {1, 1, 1, -693593, 1},         {1600, 2, 29, -109512, 2},  {1899, 12, 29, -1, 5},
    {1899, 12, 30, 0, 6},          {1899, 12, 31, 1, 0},        {1900, 2, 28, 60, 3},
    {1900, 3, 1, 61, 4},           {2000, 1, 1, 36526, 6},      {2000, 2, 29, 36585, 2},
    {2010, 5, 12, 40310, 3},       {2038, 1, 19, 50424, 2},     {9999, 12, 31, 2958465, 5},
};

TEST(DayNumber, KnownDatesBothWays) {
  for (const auto& c : kDates) {
    EXPECT_EQ(MakeDate(c.year, c.month, c.day), c.days) << c.year << "-" << c.month << "-" << c.day;
    // Before day 0 this tells flooring from truncation: -1 + 0.25 is -0.75, which must still be 29
    // December and not day 0.
    for (double fraction : {0.0, 0.25, 0.999}) {
      int y, m, d, w;
      SplitDate(c.days + fraction, y, m, d, w);
      EXPECT_EQ(y * 10000 + m * 100 + d, c.year * 10000 + c.month * 100 + c.day) << c.days + fraction;
      EXPECT_EQ(w, c.weekday) << c.days + fraction;
    }
  }
}

TEST(DayNumber, InvalidDates) {
  const int invalid[][3] = {{2010, 2, 29}, {1900, 2, 29}, {2010, 4, 31}, {2010, 13, 1}, {2010, 0, 1},
                            {2010, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
  for (const auto& d : invalid) {
    // The marker 123 shows that a failed conversion leaves its output alone. MakeDate returns 0
    // instead, which is also the valid number of 1899-12-30, so callers that must tell the two
    // apart need DateFromYmd.
    double days = 123;
    EXPECT_FALSE(DateFromYmd(d[0], d[1], d[2], days)) << d[0] << "-" << d[1] << "-" << d[2];
    EXPECT_EQ(days, 123);
    EXPECT_EQ(MakeDate(d[0], d[1], d[2]), 0);
  }
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2012));
}

// Every day from year 1 to 9999 splits into the date it was made from, the
// weekday advancing by one each day; before day 0 too, at midnight as well.
TEST(DayNumber, WholeRangeRoundTrips) {
  int lastWeekday = 0;  // 0001-01-01 is a Monday
  for (double days = -693593; days <= 2958465; ++days) {
    int y, m, d, w;
    SplitDate(days, y, m, d, w);
    ASSERT_EQ(MakeDate(y, m, d), days);
    ASSERT_EQ(w, (lastWeekday + 1) % 7) << days;
    lastWeekday = w;
  }
}

TEST(DayNumber, BeforeTheFirstDayAndNonsense) {
  // The parts start at 1 so that the zero sum proves all four were written. The first value is one
  // day before 0001-01-01.
  for (double days : {-693594.0, -1e7, double(NAN), double(INFINITY), 1e300}) {
    int y = 1, m = 1, d = 1, w = 1;
    SplitDate(days, y, m, d, w);
    EXPECT_EQ(y + m + d + w, 0) << days;
  }
}

TEST(DayNumber, NegativeDaysCountBackFromDayZero) {
  int y, m, d, h, mi, s, ms;
  SplitDate(-0.25, y, m, d);
  SplitTime(-0.25, h, mi, s, ms);
  EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
  EXPECT_EQ(h, 18);
  SplitDate(-1.0, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
  // Flooring -1.5 gives day -2, 28 December, with half a day left over.
  SplitDate(-1.5, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 18991228);
  EXPECT_DOUBLE_EQ(DayFraction(-0.25), 0.75);
  EXPECT_EQ(DayOfYear(MakeDate(1899, 6, 15) + 0.5), 166);
}

TEST(DayNumber, TimeOfDay) {
  int h, mi, s, ms;
  SplitTime(36526.75, h, mi, s, ms);
  EXPECT_EQ(h * 10000000 + mi * 100000 + s * 1000 + ms, 180000000);
  // This is less than a microsecond before midnight. SplitTime rounds it to 24:00:00.000 without
  // carrying into the day, so callers can see hour 24; SplitTimeRounded wraps to 00:00:00.
  SplitTime(0.99999999999, h, mi, s, ms);
  EXPECT_EQ(h * 10000000 + mi * 100000 + s * 1000 + ms, 240000000);
  SplitTimeRounded(0.99999999999, h, mi, s);
  EXPECT_EQ(h * 10000 + mi * 100 + s, 0);
  SplitTime(MakeTime(13, 45, 30, 500), h, mi, s, ms);
  EXPECT_EQ(h * 10000000 + mi * 100000 + s * 1000 + ms, 134530500);
  SplitTimeRounded(MakeTime(13, 45, 30, 500), h, mi, s);
  EXPECT_EQ(h * 10000 + mi * 100 + s, 134531);
  EXPECT_DOUBLE_EQ(RoundToMinute(MakeTime(13, 5, 31, 0)), MakeTime(13, 6, 0, 0));
  EXPECT_DOUBLE_EQ(MakeTime(-1, 0, 0, 0), 65535.0 / 24);  // fields are unsigned 16-bit
}

TEST(DayNumber, DayOfYear) {
  EXPECT_EQ(DayOfYear(MakeDate(2000, 1, 1)), 1);
  EXPECT_EQ(DayOfYear(MakeDate(2000, 12, 31) + 0.9), 366);
  EXPECT_EQ(DayOfYear(MakeDate(2010, 12, 31)), 365);
}

TEST(DayNumber, MillisecondsBetweenSaturates) {
  const double day = MakeDate(2010, 5, 12);
  EXPECT_EQ(MillisecondsBetween(day + MakeTime(0, 0, 1, 0), day), 1000);
  EXPECT_EQ(MillisecondsBetween(day, day + MakeTime(0, 0, 1, 500)), -1500);
  // Thirty days are 2,592,000,000 ms, more than a signed 32-bit result holds, so the difference
  // stops at the limit instead of wrapping. A NaN gives 0.
  EXPECT_EQ(MillisecondsBetween(day + 30, day), 2147483647);
  EXPECT_EQ(MillisecondsBetween(day, day + 30), -2147483647 - 1);
  EXPECT_EQ(MillisecondsBetween(NAN, day), 0);
}

TEST(DayNumber, ExpandTwoDigitYear) {
  // The switch lies between 71 and 72: 71 becomes 2071 and 72 becomes 1972. Values from 100 up are
  // complete years and stay as they are.
  const int cases[][2] = {{0, 2000}, {10, 2010}, {71, 2071}, {72, 1972}, {99, 1999}, {100, 100}, {2010, 2010}};
  for (const auto& c : cases) EXPECT_EQ(ExpandTwoDigitYear(c[0]), c[1]) << c[0];
}

// The system clock read at full resolution: whole seconds (std::time) come from
// a coarse clock that may still show the second before one just begun.
double SystemDay() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(since).count() / 86400.0 + 25569;  // 1970-01-01 is day 25569
}

TEST(DayNumber, ClocksAgreeWithTheSystem) {
  // Reading the system clock on both sides brackets the tested call, so a delay between the reads
  // cannot fail the test; one second of slack covers a coarser clock.
  const double before = SystemDay();
  const double utc = NowUtc();
  const double after = SystemDay();
  EXPECT_GE(utc, before - 1.0 / 86400);
  EXPECT_LE(utc, after + 1.0 / 86400);
  EXPECT_LT(std::fabs(NowLocal() - utc), 1.0);  // within a day of each other
}

}  // namespace
