/*
 * Feeds single text records to ParseRecord and checks which fields of the statistics object they
 * fill. Records parsed in one test accumulate in the same object, while each test starts from a
 * newly built one. A field nothing has filled holds a marker, -1 or -16384, so the checks can tell
 * "not told" from a real zero. ParseRecord's return value says whether the reader should go on.
 */
#include "igc/FlightStats.h"

#include <gtest/gtest.h>

#include "core/geo/UnitConverter.h"
#include "core/text/DayNumber.h"
#include "igc/DateTimeStamp.h"

namespace {

class FlightStatsTest : public ::testing::Test {
 protected:
  bool Parse(const wchar_t* line) { return stats.ParseRecord(line, units); }
  CUnitConverter units;
  CFlightStats stats;
};

}  // namespace

// The two computed getters must also give the marker when there are no stamps, not a difference of
// empty values.
TEST_F(FlightStatsTest, ClearedRecord) {
  EXPECT_EQ(stats.version, -1);
  EXPECT_EQ(stats.turnPointsN, -1);
  EXPECT_EQ(stats.maxAltitude, -16384);
  EXPECT_EQ(stats.varioWindow, -16384);
  EXPECT_EQ(stats.GetTakeoffTime(), -16384);
  EXPECT_EQ(stats.GetFlightDuration(), -16384);
  EXPECT_EQ(stats.GetLastCloudUpload(), -16384);
}

// All records go into one object before the first check, so a record that wiped another's fields
// would show up here.
TEST_F(FlightStatsTest, EveryRecordAsTheLoggerWritesIt) {
  for (const wchar_t* line : {
           L"LMQV::TKOFFLAND:1,20240503101500,20240503143000",
           L"LMQV::TKOFFLANDALT:1,512,498",
           L"LMQV::SOARINGBEGIN:1,20240503102000,1200",
           L"LMQV::OPT:1,3,251000,5,262000,6,270500",
           L"LMQV::TRIANGLE:1,FAI,180000,1500",
           L"LMQV::FLTSTAT1:1,25.50,1.20,35.00,2850,1700,55.10",
           L"LMQV::FLTSTAT2:1,20240503120000,20240503130000",
           L"LMQV::FLTVARIO:1,60,3.40,20240503110000,-2.10,20240503111500",
           L"LMQV::TASK:1,1,300000,22.50,0.154321,20240503103000",
           L"LMQV::CLOUDUPLOAD:1,20240503150000",
           L"LMQV::ENDINFO",
       })
    EXPECT_TRUE(Parse(line)) << line;
  // Times are day numbers with the time of day as a fraction; the tolerance of 1e-9 day is about
  // 0.1 ms.
  const double day = MakeDate(2024, 5, 3);
  EXPECT_EQ(stats.version, 1);
  EXPECT_NEAR(stats.GetTakeoffTime(), day + MakeTime(10, 15, 0, 0), 1e-9);
  EXPECT_NEAR(stats.GetLandingTime(), day + MakeTime(14, 30, 0, 0), 1e-9);
  EXPECT_NEAR(stats.GetFlightDuration(), MakeTime(4, 15, 0, 0), 1e-9);
  EXPECT_EQ(stats.takeoffAltitude, 512);
  EXPECT_EQ(stats.landingAltitude, 498);
  EXPECT_NEAR(stats.soaringBeginTime, day + MakeTime(10, 20, 0, 0), 1e-9);
  EXPECT_EQ(stats.soaringBeginAltitude, 1200);
  EXPECT_EQ(stats.distance3, 251000);
  EXPECT_EQ(stats.distance5, 262000);
  // The third pair of the OPT record carries its own turn point count, here 6, ahead of its
  // distance.
  EXPECT_EQ(stats.turnPointsN, 6);
  EXPECT_EQ(stats.distanceN, 270500);
  EXPECT_TRUE(stats.triangleIsFai);
  EXPECT_EQ(stats.triangleDistance, 180000);
  EXPECT_EQ(stats.triangleClosing, 1500);
  EXPECT_DOUBLE_EQ(stats.averageSpeed, 25.5);
  EXPECT_DOUBLE_EQ(stats.averageClimb, 1.2);
  EXPECT_DOUBLE_EQ(stats.circlingShare, 35);
  EXPECT_EQ(stats.maxAltitude, 2850);
  EXPECT_EQ(stats.averageAltitude, 1700);
  EXPECT_DOUBLE_EQ(stats.maxSpeed, 55.1);
  EXPECT_NEAR(stats.maxAltitudeTime, day + 0.5, 1e-9);
  EXPECT_NEAR(stats.maxSpeedTime, day + MakeTime(13, 0, 0, 0), 1e-9);
  EXPECT_EQ(stats.varioWindow, 60);
  EXPECT_DOUBLE_EQ(stats.bestClimb, 3.4);
  EXPECT_DOUBLE_EQ(stats.worstClimb, -2.1);
  EXPECT_NEAR(stats.worstClimbTime, day + MakeTime(11, 15, 0, 0), 1e-9);
  EXPECT_TRUE(stats.taskFinished);
  EXPECT_EQ(stats.taskDistance, 300000);
  EXPECT_DOUBLE_EQ(stats.taskSpeed, 22.5);
  // In days: 300000 m at 22.5 m/s takes 13333 s, and 13333 / 86400 is 0.154321.
  EXPECT_DOUBLE_EQ(stats.taskDuration, 0.154321);
  EXPECT_NEAR(stats.taskStartTime, day + MakeTime(10, 30, 0, 0), 1e-9);
  EXPECT_NEAR(stats.GetLastCloudUpload(), day + MakeTime(15, 0, 0, 0), 1e-9);
  EXPECT_EQ(stats.endMarkers, 1);
}

TEST_F(FlightStatsTest, OlderCombinedStatisticsRecord) {
  Parse(L"LXQW::FLTSTAT:1,20.00,0.90,40.00,2100,20240503120000,1500,44.00,20240503130000");
  EXPECT_DOUBLE_EQ(stats.averageSpeed, 20);
  // Here the time of the greatest altitude stands between it and the average altitude, unlike in
  // FLTSTAT1, so the fields need their own order.
  EXPECT_EQ(stats.maxAltitude, 2100);
  EXPECT_EQ(stats.averageAltitude, 1500);
  EXPECT_DOUBLE_EQ(stats.maxSpeed, 44);
  EXPECT_NEAR(stats.maxSpeedTime, MakeDate(2024, 5, 3) + MakeTime(13, 0, 0, 0), 1e-9);
}

TEST_F(FlightStatsTest, TakeoffLandingPairs) {
  struct Case {
    const wchar_t* line;
    // Counts single stamps, two for each pair kept.
    int stamps;
  } cases[] = {
      {L"LMQV::TKOFFLAND:1,20240503101500,20240503143000,20240503150000", 2},  // third stamp has no partner
      {L"LMQV::TKOFFLAND:0,20240503101500,20240503143000", 0},                 // version 0 adds nothing
      {L"LMQV::TKOFFLAND:1,20240503101500,,20240503120000,20240503143000", 2},  // a pair with a hole is dropped
      {L"LMQV::TKOFFLAND:2,20240503101500,20240503103000,20240503120000,20240503143000", 4},
  };
  for (const Case& c : cases) {
    stats.Clear();
    Parse(c.line);
    EXPECT_EQ(stats.timeStamps.GetSize(), c.stamps) << c.line;
  }
  // The last pair counts.
  EXPECT_NEAR(stats.GetTakeoffTime(), MakeDate(2024, 5, 3) + 0.5, 1e-9);
}

TEST_F(FlightStatsTest, MarkersAndMissingFields) {
  // A preset value shows that the field is left alone, not overwritten with the empty marker.
  stats.distance3 = 1234;
  Parse(L"LMQV::OPT:1,4,999,5");
  EXPECT_EQ(stats.distance3, 1234) << "the field after 4 is no 3-point distance";
  EXPECT_EQ(stats.distance5, -16384) << "missing fields read as empty";
  EXPECT_EQ(stats.turnPointsN, -16384);
  Parse(L"LMQV::TRIANGLE:1,FAI_NO,120000");
  // FAI_NO begins with FAI, so comparing only the start of the word would wrongly give true.
  EXPECT_FALSE(stats.triangleIsFai);
  EXPECT_EQ(stats.triangleClosing, -16384);
}

TEST_F(FlightStatsTest, OtherLinesChangeNothing) {
  for (const wchar_t* line : {L"LXNNOPT:1,3,5", L"LMQV::UNKNOWN:7,1", L"LMQV::OPT", L"LMQV::CLOUDUPLOAD:1", L"L", L""}) {
    EXPECT_TRUE(Parse(line)) << line;
    // Holds even for CLOUDUPLOAD:1, which has a version number but no stamp after it.
    EXPECT_EQ(stats.version, -1) << line;
    EXPECT_EQ(stats.distanceN, -16384) << line;
    EXPECT_TRUE(stats.cloudUploads.IsEmpty()) << line;
  }
}

TEST_F(FlightStatsTest, SecondEndMarkerStopsTheReader) {
  EXPECT_TRUE(Parse(L"LMQV::ENDINFO"));
  // Lower case and a trailing colon still count as the end marker.
  EXPECT_FALSE(Parse(L"lmqv::endinfo:"));
}
