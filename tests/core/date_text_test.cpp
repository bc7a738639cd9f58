/*
 * Checks how day numbers, whole days plus a fraction for the time, become text and how ISO text
 * becomes day numbers again. Regional forms depend on a row chosen by process-wide settings: an
 * override first, then the language, then the user's default. A test therefore sets its locale
 * before it formats, and the fixture resets the settings afterwards. The short log forms and the
 * ISO forms are tested without choosing a row.
 */
#include "core/text/DateText.h"

#include <gtest/gtest.h>

#include <set>

#include "core/text/DateFormatRow.h"
#include "core/text/DayNumber.h"
#include "platform/os/text/locale_info.h"

namespace {

// Each test picks its row; the process-wide choice goes back afterwards.
class DateText : public testing::Test {
 protected:
  // An lcid of 0 removes the override, and LOCALE_USER_DEFAULT hands the language back to the
  // user's default. Without this a row picked by one test would leak into the next.
  ~DateText() override {
    SetDateFormatLcid(0);
    SetLanguageLcid(plat::LOCALE_USER_DEFAULT);
    plat::SetUserDefaultLCID(0);
  }
  static std::wstring Date(uint32_t lcid, double days) {
    SetDateFormatLcid(lcid);
    std::wstring out;
    FormatDate(out, days);
    return out;
  }
  static std::wstring Time(uint32_t lcid, double days, bool withSeconds) {
    SetDateFormatLcid(lcid);
    std::wstring out;
    FormatTime(out, days, withSeconds);
    return out;
  }
  const double m_day = MakeDate(2010, 5, 12);
};

TEST_F(DateText, TheTableHasItsThirtySixLocales) {
  std::set<uint32_t> lcids;
  // The set drops duplicates, so a size of 36 also proves that the lcids differ. A row must have
  // both the am and pm texts or neither.
  for (const auto& row : DateFormatRows()) {
    lcids.insert(row.lcid);
    EXPECT_EQ(row.am == nullptr, row.pm == nullptr) << row.lcid;
  }
  EXPECT_EQ(lcids.size(), 36u);
}

TEST_F(DateText, DatesInRegionalForms) {
  const std::pair<uint32_t, const wchar_t*> cases[] = {
      {0x0407, L"12.05.2010"}, {0x0409, L"5/12/2010"},  {0x040E, L"2010. 05. 12"}, {0x0405, L"12.5.2010"},
      {0x0813, L"12/05/2010"}, {0x041D, L"2010-05-12"}, {0x0413, L"12-5-2010"},
  };
  // The added 0.7 is a time late in the day: the date must ignore it and not round up to the 13th.
  for (const auto& [lcid, text] : cases) EXPECT_EQ(Date(lcid, m_day + 0.7), text) << lcid;
}

TEST_F(DateText, TimesInRegionalForms) {
  const double t = MakeTime(13, 5, 9, 0), morning = MakeTime(9, 5, 9, 0);
  // The rows differ in separator, in 12 or 24 hours and in padding of the hour: 0x080A pads its
  // 12-hour form to 01, while 0x0405 writes 9. On the 12-hour clock, hour 0 shows as 12 AM and
  // hour 12 as 12 PM. Times round to the smallest unit shown, so 9.600 seconds become 10.
  struct Case {
    uint32_t lcid;
    double time;
    bool seconds;
    const wchar_t* text;
  } cases[] = {
      {0x0407, t, true, L"13:05:09"},        {0x0409, t, true, L"1:05:09 PM"},
      {0x040E, t, true, L"13:05:09"},        {0x0410, t, true, L"13.05.09"},
      {0x080A, t, true, L"01:05:09 p.m."},   {0x0405, morning, true, L"9:05:09"},
      {0x0407, morning, true, L"09:05:09"},  {0x0409, MakeTime(0, 30, 0, 0), false, L"12:30 AM"},
      {0x0409, MakeTime(12, 0, 0, 0), false, L"12:00 PM"},
      {0x0407, MakeTime(13, 5, 31, 0), false, L"13:06"},  // rounded to the minute
      {0x0407, MakeTime(13, 5, 9, 600), true, L"13:05:10"},
  };
  for (const auto& c : cases) EXPECT_EQ(Time(c.lcid, m_day + c.time, c.seconds), c.text) << c.lcid;
}

TEST_F(DateText, TimeParts) {
  std::wstring hm, s;
  SetDateFormatLcid(0x0409);
  // The AM or PM text travels with the seconds part, not with the hours and minutes.
  FormatTimeParts(MakeTime(13, 5, 9, 0), hm, s);
  EXPECT_EQ(hm + L"|" + s, L"1:05|09 PM");
  SetDateFormatLcid(0x0407);
  FormatTimeParts(MakeTime(13, 5, 31, 0), hm, s);  // not rounded to the minute
  EXPECT_EQ(hm + L"|" + s, L"13:05|31");
  std::wstring both;
  FormatDateTime(both, m_day + MakeTime(13, 5, 9, 0));
  EXPECT_EQ(both, L"12.05.2010 13:05:09");
}

TEST_F(DateText, RowChoice) {
  SetLanguageLcid(0x0407);
  EXPECT_EQ(GetDateFormatRow().lcid, 0x0407u);
  SetDateFormatLcid(0x0409);  // the override wins
  EXPECT_EQ(GetDateFormatRow().lcid, 0x0409u);
  // The row expected now is 0x0409, although the language set above is still 0x0407: an unknown
  // override does not fall through to the language.
  SetDateFormatLcid(0x0401);  // not in the table
  EXPECT_EQ(GetDateFormatRow().lcid, 0x0409u);
  SetDateFormatLcid(0);
  SetLanguageLcid(plat::LOCALE_USER_DEFAULT);
  plat::SetUserDefaultLCID(0x040C);
  SetLanguageLcid(plat::LOCALE_USER_DEFAULT);  // clears the cached row
  EXPECT_EQ(GetDateFormatRow().lcid, 0x040Cu);
  // The getters return the settings as made, not the row they led to.
  EXPECT_EQ(GetDateFormatLcid(), 0u);
  EXPECT_EQ(GetLanguageLcid(), plat::LOCALE_USER_DEFAULT);
}

TEST_F(DateText, FixedFormsOfLogsAndFiles) {
  // Day 0 means "no date" and midnight means "no time", so each is left out; 0.0 alone still
  // prints a time. The value -0.25 lies a quarter day before day 0, which is 18:00, and it too
  // prints without a date.
  const std::pair<double, const wchar_t*> shortCases[] = {
      {m_day, L"12.05.10"}, {0.5, L"12:00:00"}, {0.0, L"00:00:00"}, {-0.25, L"18:00:00"},
      {m_day + 0.5, L"12.05.10 12:00:00"},
  };
  std::wstring out;
  for (const auto& [days, text] : shortCases) {
    FormatDateTimeShort(out, days, false);
    EXPECT_EQ(out, text) << days;
  }
  FormatDateTimeShort(out, m_day + 0.5, true);
  EXPECT_EQ(out, L"12.05.10 12:00:00.000");
  // At midnight the time stays out even when milliseconds are asked for.
  FormatDateTimeShort(out, m_day, true);
  EXPECT_EQ(out, L"12.05.10");
  FormatDateTimeShort(out, MakeTime(1, 2, 3, 45), true);
  EXPECT_EQ(out, L"01:02:03.045");
  FormatDateDdMmYy(out, m_day);
  EXPECT_EQ(out, L"120510");
}

TEST_F(DateText, IsoForms) {
  std::wstring out;
  FormatIsoDateTime(out, m_day + MakeTime(13, 45, 30, 0));
  EXPECT_EQ(out, L"2010-05-12T13:45:30");
  FormatIsoDateTime(out, 0.5);
  EXPECT_EQ(out, L"T12:00:00");
  FormatIsoDate(out, m_day + 0.9);
  EXPECT_EQ(out, L"2010-05-12");
}

TEST_F(DateText, ParseIso) {
  const double at = m_day + MakeTime(13, 45, 30, 0);
  const double hour = 1.0 / 24;
  // An offset is taken off to reach UTC: 13:45:30 at +01:30 becomes 12:15:30, and -05:00 adds five
  // hours. Text without an offset is taken as it stands. Hour 24 gives the next midnight, and
  // invalid or empty text gives 0.
  const std::pair<const wchar_t*, double> cases[] = {
      {L"2010-05-12T13:45:30", at},
      {L"2010-05-12T13:45:30Z", at},
      {L"2010-05-12T13:45:30.5+02:00", at - 2 * hour + 0.5 / 86400},
      {L"2010-05-12T13:45:30+01:30", at - 1.5 * hour},
      {L"2010-05-12T13:45:30+0130", at - 1.5 * hour},
      {L"2010-05-12T13:45:30-05:00", at + 5 * hour},
      {L"2010-05-12T13:45:30.125", at + 0.125 / 86400},
      {L"10-05-12", m_day},
      {L" 2010-05-12 ", m_day},
      {L"2010-05-12T24:00:00", m_day + 1},
      {L"T12:00:00", 0.5},
      {L"2010-02-30", 0},
      {L"", 0},
      {L"garbage", 0},
  };
  for (const auto& [text, days] : cases)
    EXPECT_NEAR(ParseIsoDateTime(text), days, 1e-9) << testing::PrintToString(std::wstring(text));
}

TEST_F(DateText, IsoRoundTrip) {
  // Year 100 must not be expanded like a two-digit year, and the last value, -0.75, is 06:00 on
  // the day before day 0. The tolerance of 1e-8 days is just under a millisecond.
  for (double days : {m_day + MakeTime(0, 0, 1, 0), MakeDate(100, 3, 1), MakeDate(9999, 12, 31) + MakeTime(23, 59, 59, 0),
                      MakeDate(1899, 12, 29) + 0.25}) {
    std::wstring text;
    FormatIsoDateTime(text, days);
    EXPECT_NEAR(ParseIsoDateTime(text), days, 1e-8) << testing::PrintToString(text);
  }
}

}  // namespace
