// The single-record formatters the declaration text and the logger's own
// records are built from.
#include <gtest/gtest.h>

#include <cmath>

#include "core/geo/UnitConverter.h"
#include "core/text/DayNumber.h"
#include "igc/IgcRecordFormat.h"

namespace {
// Each formatter writes one record into out and returns whether its input was in order. The tests
// check the two apart, since a false return may still leave a written record behind. Angles go in
// as radians, which Minutes makes from degrees and minutes, and times as day numbers.
constexpr double kIgcRecordFormatTestDegree = 3.14159265358979323846 / 180.0;
double Minutes(int degrees, double minutes) { return (degrees + minutes / 60.0) * kIgcRecordFormatTestDegree; }
}  // namespace

TEST(IgcRecordFormat, HeaderAndEventRecords) {
  std::wstring out = L"unchanged";
  EXPECT_FALSE(FormatIgcRecord(out, L'L', L""));
  EXPECT_EQ(out, L"unchanged");
  // The code field is three characters wide: XQ is padded with a blank and reported, XQWZ is cut
  // to XQW and accepted.
  EXPECT_FALSE(FormatIgcARecord(out, L"XQ", L"5Q1"));
  EXPECT_EQ(out, L"AXQ 5Q1");
  EXPECT_TRUE(FormatIgcARecord(out, L"XQWZ", L"5Q1"));
  EXPECT_EQ(out, L"AXQW5Q1");
  const std::wstring extra = L"FLIGHT:1";
  EXPECT_TRUE(FormatIgcARecord(out, L"XQW", L"5Q1", &extra));
  EXPECT_EQ(out, L"AXQW5Q1 FLIGHT:1");
  EXPECT_TRUE(FormatIgcHRecord(out, L'F', L"PLT", L"PILOTINCHARGE", L':', L"Ana Test"));
  EXPECT_EQ(out, L"HFPLTPILOTINCHARGE:Ana Test");
  EXPECT_FALSE(FormatIgcHRecord(out, L'F', L"PLT", L"PILOTINCHARGE", 0, L"Ana Test"));
  EXPECT_EQ(out, L"HFPLTPILOTINCHARGEAna Test");
  EXPECT_FALSE(FormatIgcHRecord(out, L'F', L"PL", L"PILOT", L':', L"x"));
  const double time = MakeTime(10, 15, 30, 0);
  EXPECT_TRUE(FormatIgcERecord(out, time, L"PEV", L""));
  EXPECT_EQ(out, L"E101530PEV");
  EXPECT_FALSE(FormatIgcERecord(out, time, L"PE", L"x"));
  EXPECT_EQ(out, L"E101530PE x");
}

TEST(IgcRecordFormat, TaskRecords) {
  const double declared = MakeDate(2024, 5, 3) + MakeTime(8, 30, 5, 0), flight = MakeDate(2024, 5, 4);
  struct {
    // The record's last two digits count the turnpoints without start and finish: 5 points give
    // 03, 2 give 00. A single point would give -1, so 00 is written and false returned.
    int points;
    const wchar_t* record;
    bool sound;
  } cases[] = {{5, L"C030524083005040524001203", true}, {2, L"C030524083005040524001200", true},
               {1, L"C030524083005040524001200", false}};
  for (const auto& c : cases) {
    std::wstring out;
    EXPECT_EQ(FormatIgcCHeaderRecord(out, declared, flight, c.points, 12), c.sound) << c.points;
    EXPECT_EQ(out, c.record);
  }
  std::wstring out;
  FormatIgcCHeaderRecord(out, 0, -16384.0, 4, 1);
  EXPECT_EQ(out, L"C000000000000000000000102");

  CUnitConverter units;
  // The negative latitude gives S despite the N passed in; a zero coordinate takes the letter
  // passed, as the W further down shows. The elevation 1520.7 loses its fraction.
  EXPECT_TRUE(FormatIgcCPointRecord(out, units, L"Start", -Minutes(46, 30.5), Minutes(14, 3.25), 1520.7, true, L'N',
                                    L'E'));
  EXPECT_EQ(out, L"C4630500S01403250EStart::1520");
  EXPECT_TRUE(FormatIgcCPointRecord(out, units, L"", 0, -16384.0, 1520, false, L'N', L'E'));
  EXPECT_EQ(out, L"C0000000N00000000E");
  // Thousandths of a minute are counted whole before the degrees are split.
  EXPECT_TRUE(FormatIgcCPointRecord(out, units, L"T", Minutes(46, 59.9996), 0, 0, false, L'N', L'W'));
  EXPECT_EQ(out, L"C4700000N00000000WT");
  // A damaged declaration's elevation beyond any whole number, or none at all, is left out.
  for (const double elevation : {1e13, -1e13, std::nan("")}) {
    EXPECT_TRUE(FormatIgcCPointRecord(out, units, L"T", 0, 0, elevation, true, L'N', L'E')) << elevation;
    EXPECT_EQ(out, L"C0000000N00000000ET") << elevation;
  }
}

TEST(IgcRecordFormat, StampsDateAndTimeIntoARecord) {
  const double t = MakeDate(2024, 5, 3) + MakeTime(10, 15, 30, 0);
  std::wstring out;
  // The two flags ask for time and date, and the last argument is where the digits go, counted
  // from 0. With both set the date comes first: 030524, then 101530.
  EXPECT_TRUE(StampRecordDateTime(out, L"C000000000000rest", true, true, t, 1));
  EXPECT_EQ(out, L"C030524101530rest");
  StampRecordDateTime(out, L"B000000rest", true, false, t, 1);
  EXPECT_EQ(out, L"B101530rest");
  StampRecordDateTime(out, L"HFDTE000000", false, true, t, 5);
  EXPECT_EQ(out, L"HFDTE030524");
}
