// The "$PBR" lines of the Halvex instruments by hand: what goes out for
// names and altitudes, and what a line must hold to be read.
#include <gtest/gtest.h>

#include "core/text/DayNumber.h"
#include "drivers/halvex/records/HalvexRecords.h"

namespace {

using namespace halvex;

TEST(HalvexRecords, AltitudesGoOutAsFourDigitsWithinTheirRange) {
  const struct {
    double metres;
    const char* digits;
  } cases[] = {{-12.4, "0000"}, {0.4, "0000"}, {0.5, "0001"}, {2345.5, "2346"}, {9998.6, "9999"}, {12000, "9999"}};
  for (const auto& c : cases) EXPECT_EQ(AltitudeDigits(c.metres), c.digits) << c.metres;
}

TEST(HalvexRecords, NamesArePaddedOrCutToSeventeen) {
  CHalvexWaypointRec w;
  w.latitude = "4630.000", w.latitudeHemisphere = "N", w.longitude = "00715.500", w.longitudeHemisphere = "E";
  w.altitude = 500;
  w.name = "ABC";
  EXPECT_EQ(FormatWaypointLine(w), "$PBRWPR,4630.000,N,00715.500,E,,ABC              ,0500*");
  // A to Q are the first seventeen letters; the rest is dropped and the altitude keeps its place.
  w.name = "ABCDEFGHIJKLMNOPQRSTUVW";
  EXPECT_EQ(FormatWaypointLine(w), "$PBRWPR,4630.000,N,00715.500,E,,ABCDEFGHIJKLMNOPQ,0500*");
  CHalvexRouteRec r;
  // TwoDigits pads 3 to 03 and keeps the first two characters of 123, giving 12.
  r.number = TwoDigits(3), r.count = TwoDigits(123);
  EXPECT_EQ(FormatRouteLine(r), "$PBRRTR,03,12,00,*") << "an empty name stays empty; a long number is cut";
  EXPECT_EQ(WithChecksum("$PBRSNP,*"), "$PBRSNP,*21");
}

TEST(HalvexRecords, LinesWithoutTheirFieldsAreRefused) {
  CHalvexFlightRec f;
  // The last field is a duration, not a landing time: 01:14:58 plus 04:24:57 gives the 05:39:55
  // expected of Landing().
  ASSERT_EQ(ParseFlightLine("$PBRTL,02,01,28.10.10,01:14:58,04:24:57*3C\r\n", f), 0);
  EXPECT_EQ(f.number, "01");
  EXPECT_DOUBLE_EQ(f.Takeoff(), MakeDate(2010, 10, 28) + MakeTime(1, 14, 58, 0));
  EXPECT_DOUBLE_EQ(f.Landing(), MakeDate(2010, 10, 28) + MakeTime(5, 39, 55, 0));
  EXPECT_EQ(ParseFlightLine("$PBRTL,02,01,28.10.10,01:14:58*3C\r\n", f), kErrParse);
  CHalvexWaypointRec w;
  ASSERT_EQ(ParseWaypointLine("$PBRWPR,4630.000,N,00715.500,E,  A1,HOME   ,0512*44\r\n", w), 0);
  EXPECT_EQ(w.code, "A1");
  EXPECT_EQ(w.name, "HOME   ") << "leading blanks go, trailing ones stay";
  EXPECT_EQ(w.altitude, 512);
  EXPECT_EQ(ParseWaypointLine("$PBRWPR,4630.000,N,00715.500,E,,HOME*44\r\n", w), kErrParse);
  CHalvexRouteRec r;
  // FormatRouteLine writes a comma after the third number even when the name is empty; without
  // that comma the name field is absent and the line is refused.
  EXPECT_EQ(ParseRouteLine("$PBRRTR,01,04,00*11\r\n", r), kErrParse);
  CHalvexRoutePointRec p;
  ASSERT_EQ(ParseRoutePointLine("$PBRRTR,01,04,02,,TP1*11\r\n", p), 0);
  EXPECT_EQ(p.name, "TP1");
  EXPECT_EQ(p.number, "02");
}

}  // namespace
