// Flight list rows, IGC short names and device-supplied file names.
#include <gtest/gtest.h>

#include <cmath>

#include "core/geo/Geodesy.h"
#include "core/text/DayNumber.h"
#include "drivers/framework/files/DeviceFileName.h"
#include "drivers/framework/flights/FlightListTable.h"
#include "drivers/framework/flights/IgcNameCounter.h"

namespace {

// Checks how flights are named and listed before they are fetched from a device. CFlightListTable
// keeps its rows as comma-separated text under a header line and looks columns up by their header
// names, so the tests compare both the text and the rows read back. CIgcNameCounter builds short
// IGC names and remembers the day and the number of flights between calls, so the order of the
// calls matters. JoinDeviceFileName accepts or refuses a name that came from a device.
TEST(CFlightListTable, HeaderComesWithTheFirstFlightOnly) {
  CFlightListTable table;
  EXPECT_EQ(table.AddFlight(L"", L"A.IGC", 1, 1, L"", L""), -1);
  EXPECT_EQ(table.GetText(), L"");
  CFlightListRow row;
  EXPECT_EQ(table.GetFlight(1, row), -1);
  EXPECT_EQ(table.AddFlight(L"7", L"A.IGC", MakeDate(2023, 11, 5) + 0.5, MakeDate(2023, 11, 5) + 0.75, L"P", L"LS8"), 1);
  EXPECT_EQ(table.GetRowCount(), 2);
  EXPECT_EQ(table.GetText(), L"flid,file,date,tkf,lnd,plt,aircraft\r\n7,A.IGC,05.11.23,12:00:00,18:00:00,P,LS8\r\n");
  // Row 0 is the header and the count of 2 includes it, so 1 is the sole flight. A row outside
  // gives 1, an empty table -1 and success 0.
  for (int outside : {0, 2, -1}) EXPECT_EQ(table.GetFlight(outside, row), 1) << outside;
  ASSERT_EQ(table.GetFlight(1, row), 0);
  EXPECT_EQ(row.flid, L"7");
  EXPECT_EQ(row.aircraft, L"LS8");
  EXPECT_NEAR(row.takeoff, MakeDate(2023, 11, 5) + 0.5, 1e-6);
}

TEST(CFlightListTable, TextsWithSeparatorsQuotesOrLineBreaksKeepTheColumns) {
  CFlightListTable table;
  const double day = MakeDate(2024, 1, 2);
  // Take-off is 23:10 and landing is given as 00:40 of the same date. The table has one date
  // column, so a landing earlier than the take-off is read as the following day.
  table.AddFlight(L"1", L"X.IGC", day + 23.0 / 24 + 10.0 / 1440, day + 40.0 / 1440, L"Doe, \"JD\" John",
                  L"Duo\r\nDiscus");
  CFlightListRow row;
  ASSERT_EQ(table.GetFlight(1, row), 0);
  EXPECT_EQ(row.pilot, L"Doe, \"JD\" John");
  // The carriage return and the line feed each become a blank; left in, they would split the row
  // in two.
  EXPECT_EQ(row.aircraft, L"Duo  Discus");
  // Landing after midnight belongs to the next day.
  EXPECT_NEAR(row.landing, day + 1 + 40.0 / 1440, 1e-6);
  EXPECT_EQ(table.GetText().find(L'\n'), table.GetText().find(L"\r\n") + 1);
}

TEST(CFlightListTable, UnknownAndMissingColumnsAreSkipped) {
  CFlightListTable table;
  // Header names match regardless of case and surrounding blanks. With no tkf column, takeoff
  // stays 0.
  table.SetText(L"FILE , flid,extra\r\nA.IGC,3,zzz\r\n");
  CFlightListRow row;
  ASSERT_EQ(table.GetFlight(1, row), 0);
  EXPECT_EQ(row.flid, L"3");
  EXPECT_EQ(row.file, L"A.IGC");
  EXPECT_EQ(row.takeoff, 0);
}

TEST(CIgcNameCounter, NamesFromSerialDateAndFlightOfDay) {
  const double day = MakeDate(2024, 3, 5);
  // In 435X0011 the 4 is the year's last digit, then come month 3, day 5, the maker's letter,
  // three base-36 digits of the serial and the flight of the day. 1297 is 36 * 36 + 1, so 101, and
  // 46656 no longer fits and wraps to 000.
  struct Case {
    uint16_t serial;
    const wchar_t* name;
  } cases[] = {{1, L"435X0011.igc"}, {36 * 36 * 36 - 1, L"435XZZZ1.igc"}, {36 * 36 * 36, L"435X0001.igc"},
               {1297, L"435X1011.igc"}};
  for (const Case& c : cases) EXPECT_EQ(CIgcNameCounter(L'X', c.serial).MakeName(day + 0.4, 0, 0), c.name);
}

TEST(CIgcNameCounter, FlightsOfADayCountUpAndANewDayStartsAgain) {
  CIgcNameCounter counter(L'L', 5);
  const double day = MakeDate(2021, 12, 31);
  // Month 12 is C and day 31 is V, as the letters go on from A = 10.
  EXPECT_EQ(counter.MakeName(day + 0.3, 0, 0), L"1CVL0051.igc");
  EXPECT_EQ(counter.MakeName(day + 0.5, 0, 0), L"1CVL0052.igc");
  // Uses up flights 3 to 35, the last of which takes the digit Z.
  for (int i = 3; i <= 35; ++i) counter.MakeName(day + 0.6, 0, 0);
  EXPECT_EQ(counter.MakeName(day + 0.7, 0, 0).substr(7, 1), L"_");  // the 36th has no digit
  EXPECT_EQ(counter.MakeName(day + 1.2, 0, 0), L"211L0051.igc");
}

TEST(CIgcNameCounter, WithoutSerialThePositionAndSecondGiveTheDigits) {
  // 10 and 37 arc minutes, take-off at second 21 * 40 of day 0's clock.
  const double perMinute = M_PI / 10800;
  const double takeoff = MakeDate(2020, 1, 1) + 21.0 * 40 / 86400;
  const std::wstring name = CIgcNameCounter(L'X', 0).MakeName(takeoff, 10.5 * perMinute, 37.2 * perMinute);
  // 37 wraps past 36 to 1 and stands first, though it is the last argument; 10 gives A.
  EXPECT_EQ(name.substr(4, 2), L"1A");
  // Without a take-off time the date falls back to day 0, 30 December 1899, hence 9CU. A negative
  // angle has no digit and gives '_'.
  EXPECT_EQ(CIgcNameCounter(L'X', 0).MakeName(geo::kNoValue, -perMinute * 1.5, 0).substr(0, 6), L"9CUX0_");
}

TEST(DeviceFileName, OnlyPlainNamesJoinTheFolder) {
  struct Case {
    const wchar_t* name;
    bool plain;
  } cases[] = {{L"4B5X0421.IGC", true}, {L"a b.igc", true},  {L"", false},        {L".", false},
               {L"..", false},          {L"..\\x", false},   {L"a/b", false},     {L"C:x", false},
               {L"x\x01y", false},      {L"x\ty", false},    {L"..igc", true}};
  // Separators, colons, control characters and the names "." and ".." are refused, while "..igc"
  // passes because its dots are merely part of a longer name.
  for (const Case& c : cases) {
    std::wstring out;
    EXPECT_EQ(JoinDeviceFileName(L"\\Flights", c.name, out), c.plain) << c.name;
    EXPECT_EQ(out, c.plain ? std::wstring(L"\\Flights\\") + c.name : L"") << c.name;
  }
}

}  // namespace
