// The flight list page's rows from the library's flight list, and their order.
#include <gtest/gtest.h>

#include <climits>

#include "core/text/DayNumber.h"
#include "drivers/host/flights/FlightRows.h"

namespace {

const wchar_t kList[] =
    L"flid,file,date,tkf,lnd,plt,aircraft\r\n"
    L"0,A.IGC,05.11.23,10:00:00,10:07:56,john doe,\r\n"
    L"1,B.IGC,05.11.23,23:30:00,01:15:30,Jane Roe,\r\n"
    L"2,C.IGC,04.11.23,10:00:00,12:00:00,\"Doe, Jim\",\r\n"
    L"3,D.IGC,05.11.23,10:00:00,10:07:56,JOHN DOE,\r\n";

std::vector<std::wstring> Ids(const std::vector<CFlightRow>& rows) {
  std::vector<std::wstring> ids;
  for (const CFlightRow& row : rows) ids.push_back(row.flid);
  return ids;
}

TEST(FlightRows, ReadFromTheListWithALandingAfterMidnight) {
  const std::vector<CFlightRow> rows = ParseFlightList(kList);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].file, L"A.IGC");
  EXPECT_EQ(rows[2].pilot, L"Doe, Jim");
  EXPECT_EQ(rows[0].date, MakeDate(2023, 11, 5));
  EXPECT_NEAR(rows[0].takeoff, MakeDate(2023, 11, 5) + MakeTime(10, 0, 0, 0), 1e-9);
  // Landed on the next day: still under a day in the air.
  EXPECT_NEAR(rows[1].landing, MakeDate(2023, 11, 6) + MakeTime(1, 15, 30, 0), 1e-9);
  EXPECT_EQ(rows[1].DurationText(), L"01:45:30");
  EXPECT_EQ(rows[0].DurationText(), L"00:07:56");
}

TEST(FlightRows, ColumnsAreFoundByNameInAnyOrderAndCase) {
  const std::vector<CFlightRow> rows = ParseFlightList(L"PLT,Date,FLID,File\r\nAnn,01.02.24,7,X.IGC\r\nBob\r\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].flid, L"7");
  EXPECT_EQ(rows[0].file, L"X.IGC");
  EXPECT_EQ(rows[0].takeoff, rows[0].date);  // no take-off column
  EXPECT_EQ(rows[1].file, L"");               // a missing cell reads empty
  EXPECT_EQ(rows[1].date, 0);
  EXPECT_TRUE(ParseFlightList(L"flid,file\r\n").empty());
  EXPECT_TRUE(ParseFlightList(L"").empty());
}

TEST(FlightRows, SortedByEachColumnBothWays) {
  struct Case {
    int key;
    std::vector<std::wstring> order;
  };
  const Case cases[] = {
      {1, {L"2", L"0", L"3", L"1"}},   // date, ties by take-off then id
      {-1, {L"1", L"3", L"0", L"2"}},
      {2, {L"2", L"1", L"0", L"3"}},   // pilot without regard to case
      {3, {L"2", L"0", L"3", L"1"}},   // take-off, equal ones by id
      {4, {L"2", L"0", L"3", L"1"}},   // landing
      {5, {L"0", L"3", L"1", L"2"}},   // duration
      {-5, {L"2", L"1", L"3", L"0"}},
      // From a damaged settings file: no column, the ties alone.
      {INT_MAX, {L"2", L"0", L"3", L"1"}},
      {INT_MIN, {L"1", L"3", L"0", L"2"}},
  };
  for (const Case& c : cases) {
    std::vector<CFlightRow> rows = ParseFlightList(kList);
    SortFlightRows(rows, c.key);
    EXPECT_EQ(Ids(rows), c.order) << c.key;
  }
}

TEST(FlightRows, AHeaderClickReversesItsOwnColumnOnly) {
  EXPECT_EQ(NextSortKey(-1, kColDate), 1);
  EXPECT_EQ(NextSortKey(1, kColDate), -1);
  EXPECT_EQ(NextSortKey(-1, kColPilot), 2);
  EXPECT_EQ(NextSortKey(-3, kColDuration), 5);
  EXPECT_EQ(NextSortKey(INT_MIN, kColDate), 1);
}

}  // namespace
