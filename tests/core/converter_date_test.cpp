/*
 * Checks ParseDateTime, which gives a day number whose fraction is the time of day. A time alone
 * gives just the fraction, and an impossible date or an empty text gives 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/text/ConverterBase.h"
#include "core/text/DayNumber.h"

namespace {

TEST(ConverterDate, DayFirstDatesAndTimes) {
  const double day = MakeDate(2010, 5, 12);
  const std::pair<const wchar_t*, double> cases[] = {
      {L"12.05.2010 13:45:00", day + MakeTime(13, 45, 0, 0)},
      {L"12.5.2010 8:05:03", day + MakeTime(8, 5, 3, 0)},
      {L"12.5.10", day},
      {L"  12.05.2010  ", day},
      {L"13:45:00", MakeTime(13, 45, 0, 0)},
      // the time after a two-digit year keeps its hour, and seconds may be left out
      {L"12.5.10 8:05", day + MakeTime(8, 5, 0, 0)},
      {L"12.05.2010 13:45", day + MakeTime(13, 45, 0, 0)},
      {L"8:05", MakeTime(8, 5, 0, 0)},
      {L"31.02.2010", 0},
      {L"", 0},
  };
  CConverterBase conv;
  for (const auto& [text, days] : cases)
    EXPECT_NEAR(conv.ParseDateTime(text), days, 1e-9) << testing::PrintToString(std::wstring(text));
}

TEST(ConverterDate, EmptyFieldsMeanNow) {
  CConverterBase conv;
  const double before = NowLocal();
  // The missing year makes the result today's date, not 12 May. In the same way, the missing hour
  // in ":30" gives the present time of day.
  const double today = conv.ParseDateTime(L"12.5.");
  const double now = conv.ParseDateTime(L":30");
  const double after = NowLocal();
  // The clock is read before and after the parsing; if the date changed in between, neither
  // reading is a sure reference.
  if (std::trunc(before) != std::trunc(after)) GTEST_SKIP() << "ran across midnight";
  EXPECT_EQ(today, std::trunc(before));
  EXPECT_GE(now, DayFraction(before) - 1e-9);
  EXPECT_LE(now, DayFraction(after) + 1e-9);
}

}  // namespace
