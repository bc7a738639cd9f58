#include "igc/DateTimeStamp.h"

#include <gtest/gtest.h>

#include "core/text/DayNumber.h"

TEST(DateTimeStamp, FormatsAndParsesBackToTheSecond) {
  const double t = MakeDate(2024, 5, 3) + MakeTime(10, 15, 30, 0);
  EXPECT_EQ(FormatDateTimeStamp(t), L"20240503101530");
  EXPECT_NEAR(ParseDateTimeStamp(L"20240503101530"), t, 1e-9);
  // Rounded to the nearest second, carried into the next day.
  EXPECT_EQ(FormatDateTimeStamp(MakeDate(2023, 12, 31) + MakeTime(23, 59, 59, 600)), L"20240101000000");
  EXPECT_EQ(FormatDateTimeStamp(-16384), L"");
}

TEST(DateTimeStamp, RejectsWhatIsNoStamp) {
  for (const wchar_t* text : {L"", L"2024050310153", L"2024050310153X", L"20241303101530", L"20240230101530",
                              L"20240503251530", L"2024-05-03 10:1"})
    EXPECT_EQ(ParseDateTimeStamp(text), -16384) << text;
  // Extra characters after the 14 digits are left alone.
  EXPECT_NE(ParseDateTimeStamp(L"20240503101530Z"), -16384);
}
