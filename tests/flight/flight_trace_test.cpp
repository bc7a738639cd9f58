// The flight trace: compact points, thinning, searches, analysis and the
// recovery file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "core/io/StateArchive.h"
#include "flight/trace/FlightTrace.h"
#include "flight/trace/TraceSimplify.h"
#include "flight/wind/WindProfile.h"
#include "tests/flight/support/fix_builder.h"
#include "tests/support/temp_device_root.h"

namespace {
using mvtest::GoodFix;

// Feeds one fix per second, from included and to excluded. The latitude grows by 1e-6 rad each
// second, about 6.4 m, so neighbouring points differ in place as well as in time.
void AddSeconds(CFlightTrace& trace, int from, int to) {
  for (int s = from; s < to; ++s) trace.AddFix(GoodFix(s, 0.8 + s * 1e-6), false, false);
}

// Turns the day count back into whole seconds since kStartDay. It rounds because a second is a
// tiny fraction of a day and the subtraction may land just under the whole number, where a plain
// cast would give 2 for second 3.
int Second(const TracePoint& p) { return static_cast<int>(std::lround((p.time - mvtest::kStartDay) * mvtest::kDay)); }

// Lists what survived as seconds, so a thinned trace can be compared at a glance. CopyPoints
// includes its last index, hence count - 1.
std::vector<int> Seconds(const CFlightTrace& trace) {
  std::vector<int> seconds;
  for (const TracePoint& p : trace.CopyPoints(0, trace.GetCount() - 1)) seconds.push_back(Second(p));
  return seconds;
}

TEST(FlightTraceThinning, KeepsPointZeroEveryOtherOlderPointAndTheNewestComplete) {
  CFlightTrace trace;
  // Eleven fixes into ten places cost one point, second 1. Second 0 stays, and so do the newest
  // eight, 3 to 10.
  trace.Reset(10);
  AddSeconds(trace, 0, 11);
  EXPECT_EQ(Seconds(trace), (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

  trace.Reset(100);
  AddSeconds(trace, 0, 100);
  trace.AddFix(GoodFix(100), false, false);
  // The same rule at a larger size: the even seconds 0 to 92 are 47 points and the untouched
  // newest, 93 to 100, are 8, which gives the 55 checked below.
  std::vector<int> expected;
  for (int s = 0; s <= 92; s += 2) expected.push_back(s);
  for (int s = 93; s <= 100; ++s) expected.push_back(s);
  EXPECT_EQ(Seconds(trace), expected);
  EXPECT_EQ(trace.GetCount(), 55);
}

TEST(FlightTraceThinning, AHundredThousandFixesKeepTheFirstTheLastAndTheWholeExtent) {
  CFlightTrace trace;
  trace.Reset(CFlightTrace::kDefaultCapacity);
  double latitude = 0.8, longitude = 0.15;
  for (int s = 0; s < 100000; ++s) {
    // A figure of eight over 30 km, so the extremes lie in the middle of the flight.
    const double a = s * geo::kTwoPi / 20000.0;
    CGpsFix fix = GoodFix(s, latitude + 0.0023 * std::sin(a), longitude + 0.0037 * std::sin(2 * a));
    // The sine of a / 3 has a period of 60000 s, so the height peaks at 1800 m in second 15000 and
    // bottoms at 200 m in second 45000, both far from the ends that thinning keeps anyway.
    fix.gpsAltitude = 1000 + 800 * std::sin(a / 3);
    trace.AddFix(fix, false, false);
  }
  const int32_t count = trace.GetCount();
  ASSERT_LE(count, CFlightTrace::kDefaultCapacity);
  // A thinning leaves a little over half of the points, so a trace fed far beyond its capacity
  // moves between half full and full.
  EXPECT_GT(count, CFlightTrace::kDefaultCapacity / 2);
  TracePoint first, last, minimum, maximum;
  ASSERT_TRUE(trace.GetPoint(0, first));
  ASSERT_TRUE(trace.GetLastPoint(last));
  EXPECT_EQ(Second(first), 0);
  EXPECT_EQ(Second(last), 99999);
  // The points still span what was flown: the extremes seen are among them.
  trace.GetExtremes(minimum, maximum);
  // Start values outside any latitude or longitude in radians, so the first point replaces all
  // four.
  float lowLat = 10, highLat = -10, lowLon = 10, highLon = -10;
  double previous = -1;
  for (const TracePoint& p : trace.CopyPoints(0, count - 1)) {
    lowLat = std::min(lowLat, p.latitude);
    highLat = std::max(highLat, p.latitude);
    lowLon = std::min(lowLon, p.longitude);
    highLon = std::max(highLon, p.longitude);
    // Thinning moves points within the array; strictly rising times show that none was doubled or
    // put out of order.
    EXPECT_GT(p.time, previous);
    previous = p.time;
  }
  // One metre as an angle in radians. The extremes cover every fix seen, while the point that set
  // one may have been thinned away, so a neighbour within 300 such units has to do.
  const float metre = static_cast<float>(1 / geo::kEarthRadius);
  EXPECT_NEAR(lowLat, minimum.latitude, 300 * metre);
  EXPECT_NEAR(highLat, maximum.latitude, 300 * metre);
  EXPECT_NEAR(lowLon, minimum.longitude, 300 * metre);
  EXPECT_NEAR(highLon, maximum.longitude, 300 * metre);
  EXPECT_NEAR(minimum.gpsAltitude, 200, 1);
  EXPECT_NEAR(maximum.gpsAltitude, 1800, 1);
}

TEST(FlightTracePoint, ScaledFieldsNeverReadAsUnset) {
  // The stored value -16384 means unset. -163.84 times 100 would hit exactly that number, so it is
  // moved by one to -16383. Only the unset double itself gives -16384, and values beyond 16 bits
  // stop at the ends: 400.0 would be 40000 and becomes 32767.
  struct Case {
    double value;
    int16_t stored;
  } cases[] = {{-163.84, -16383}, {-163.83, -16383}, {1.234, 123}, {-16384.0, -16384}, {400.0, 32767}, {-400.0, -32768}};
  for (const Case& c : cases) EXPECT_EQ(trace::Encode16(c.value, 100.0), c.stored) << c.value;
  // A full turn is spread over 65536 steps, so 270 degrees falls on 49152, which is 0xC000, the
  // unset mark for tracks. It is therefore stored one step higher. Angles are wrapped first: -90
  // degrees gives the same 49153 and a full turn gives 0.
  EXPECT_EQ(trace::EncodeTrack(270 * geo::kDegToRad), 49153);
  EXPECT_EQ(trace::EncodeTrack(0.0), 0);
  EXPECT_EQ(trace::EncodeTrack(geo::kTwoPi), 0);
  EXPECT_EQ(trace::EncodeTrack(-geo::kPi / 2), 49153);
  EXPECT_EQ(trace::EncodeTrack(-16384.0), 0xC000);
  // One step is about 9.6e-5 rad, so rounding to the nearest keeps the error below the 1e-4
  // allowed here.
  EXPECT_NEAR(trace::DecodeTrack(trace::EncodeTrack(1.0)), 1.0, 1e-4);
}

TEST(FlightTraceAddFix, RecordsOnlyPositionedFixesOfQualityThreeOrMore) {
  CFlightTrace trace;
  trace.Reset(10);
  CGpsFix bad = GoodFix(0);
  bad.quality = fix::kBad;
  // A return of 0 means that the fix was refused and the trace is unchanged.
  EXPECT_EQ(trace.AddFix(bad, false, false), 0);
  CGpsFix unplaced = GoodFix(1);
  // Good quality alone is not enough: without a position the fix is refused as well.
  unplaced.latitude = fix::kUnset;
  EXPECT_EQ(trace.AddFix(unplaced, false, false), 0);
  CGpsFix receiverBad = GoodFix(2);
  receiverBad.quality = fix::kReceiverBad;
  EXPECT_EQ(trace.AddFix(receiverBad, false, false), 1);
  CFlightTrace none;
  EXPECT_EQ(none.AddFix(GoodFix(3), false, false), 0) << "no array: nothing is recorded";
}

TEST(FlightTraceFindByTime, ReturnsTheLastPointAtOrBeforeTheTime) {
  CFlightTrace trace;
  trace.Reset(100);
  // An empty trace answers -1, the only case here without a valid index.
  EXPECT_EQ(trace.FindByTime(mvtest::kStartDay), -1);
  AddSeconds(trace, 0, 1);
  EXPECT_EQ(trace.FindByTime(mvtest::kStartDay + 5 / mvtest::kDay), 0);
  AddSeconds(trace, 1, 10);
  const auto at = [](double s) { return mvtest::kStartDay + s / mvtest::kDay; };
  // A time before the first point gives index 0, not -1, so a caller that needs a point at or
  // before its time must compare the times itself.
  EXPECT_EQ(trace.FindByTime(at(-5)), 0);
  EXPECT_EQ(trace.FindByTime(at(4)), 4);
  EXPECT_EQ(trace.FindByTime(at(4.5)), 4);
  // At and after the newest point: the newest, not the one before it.
  EXPECT_EQ(trace.FindByTime(at(9)), 9);
  EXPECT_EQ(trace.FindByTime(at(60)), 9);
}

TEST(FlightTraceCircling, TotalsGrowWhileCirclingAndTheRunGetsItsTurn) {
  CFlightTrace trace;
  trace.Reset(100);
  for (int s = 0; s < 20; ++s) {
    CGpsFix fix = GoodFix(s);
    const bool circling = s >= 5 && s < 15;
    fix.flags = circling ? fix::kCirclingLeft : 0;
    fix.track = circling ? std::fmod(s * 0.3, geo::kTwoPi) : 0.0;
    // The energy altitude is 1000 at second 4 and 1020 at second 14. The expected gain of 20 thus
    // includes the climb from the last straight fix into the first circling one.
    fix.energyAltitude = 1000 + (circling ? (s - 4) * 2.0 : 0.0);
    trace.AddFix(fix, false, false);
  }
  TracePoint p;
  ASSERT_TRUE(trace.GetPoint(14, p));
  EXPECT_FLOAT_EQ(p.circlingTime, 10.0f);  // 5 counts nothing: the time before it was straight
  EXPECT_NEAR(p.circlingGain, 20.0f - 0.0f, 1e-3);
  // The turn is counted between circling fixes only: nine steps of 0.3 rad lie between seconds 5
  // and 14, and five between 5 and 10.
  EXPECT_NEAR(p.accumulatedTurn, 9 * 0.3, 1e-3);
  ASSERT_TRUE(trace.GetPoint(10, p));
  EXPECT_NEAR(p.accumulatedTurn, 5 * 0.3, 1e-3);
  ASSERT_TRUE(trace.GetPoint(19, p));
  // Back in straight flight the circling time keeps its total, while the turn belongs to one run
  // and reads 0 again.
  EXPECT_FLOAT_EQ(p.circlingTime, 10.0f);
  EXPECT_FLOAT_EQ(p.accumulatedTurn, 0.0f);
}

TEST(FlightTraceAnalysis, GlideRatioPathDistanceAndAverageVario) {
  CFlightTrace trace;
  trace.Reset(100);
  // Without points there is nothing to average, and both queries return the unset value instead of
  // 0, which would be a possible vario reading.
  EXPECT_EQ(trace.GetAverageVario(), -16384.0);
  EXPECT_EQ(trace.GetGlideRatio(true), -16384.0);
  double latitude = 0.8, longitude = 0.15;
  for (int s = 0; s <= 60; ++s) {
    CGpsFix fix = GoodFix(s, latitude, longitude);
    fix.flags = fix::kThermalDetection;
    fix.energyAltitude = 1000.0;
    trace.AddFix(fix, false, false);
    mvtest::MoveBy(latitude, longitude, 0, 30);
  }
  EXPECT_EQ(trace.GetGlideRatio(true), 999.0) << "no height lost";
  // 61 fixes make 60 legs of 30 m. The index range names points, not legs, so a range from 5 to 5
  // holds no leg and gives unset.
  EXPECT_NEAR(trace.GetPathDistance(0, 60), 1800.0, 2.0);
  EXPECT_EQ(trace.GetPathDistance(5, 5), -16384.0);
  EXPECT_EQ(trace.GetAverageVario(), -16384.0) << "no vario values";

  // Reset drops the level flight, so the second half starts from an empty trace.
  trace.Reset(100);
  for (int s = 0; s <= 60; ++s) {
    CGpsFix fix = GoodFix(s, 0.8 + s * 30 / geo::kEarthRadius);
    fix.flags = fix::kThermalDetection;
    fix.energyAltitude = 1000.0 + s;  // climbing 1 m/s on a straight line
    fix.vario = 1.0;
    trace.AddFix(fix, false, false);
  }
  // 30 m forward for each metre gained: a climb turns the sign, so callers must expect negative
  // ratios besides the 999 for level flight.
  EXPECT_NEAR(trace.GetGlideRatio(true), -30.0, 0.1);
  EXPECT_NEAR(trace.GetAverageVario(), 1.0, 1e-9);
}

// Legs flown at a known still-air speed into and across a known wind.
TEST(FlightTraceAnalysis, GlideAirspeedTakesTheWindOutOfTheGroundSpeed) {
  CWindProfile wind(nullptr);
  wind.StoreMeasurement(wind::kUser, 0.0, 10.0, 1000.0, mvtest::kStartDay, 180);  // 10 m/s from the north
  CFlightTrace trace;
  trace.Reset(1000);
  double latitude = 0.8, longitude = 0.15;
  for (int s = 0; s <= 200; ++s) {
    CGpsFix fix = GoodFix(s, latitude, longitude);
    // The same height as the stored wind measurement, so the wind looked up for the legs is the
    // one given above.
    fix.navigationAltitude = 1000.0;
    trace.AddFix(fix, false, false);
    // 30 m/s through the air to the north: 20 m/s over the ground.
    mvtest::MoveBy(latitude, longitude, 0, 20);
  }
  // The 20 m/s over the ground plus the 10 m/s headwind give the 30 m/s through the air.
  EXPECT_NEAR(trace.GetGlideAirspeed(wind), 30.0, 0.2);
}

TEST(FlightTraceSimplify, KeepsTheEndsOfAStraightLineAndTheCornerOfABend) {
  CFlightTrace trace;
  trace.Reset(100);
  double latitude = 0.8, longitude = 0.15;
  for (int s = 0; s < 21; ++s) {
    trace.AddFix(GoodFix(s, latitude, longitude), false, false);
    mvtest::MoveBy(latitude, longitude, s < 10 ? 100 : 0, s < 10 ? 0 : 100);
  }
  // Refused calls return -1: a mark of 0 could flag no point, and index 21 lies behind the last
  // point, 20.
  EXPECT_EQ(trace.Simplify(0, 20, 5.0, 0.0, 0), -1);
  EXPECT_EQ(trace.Simplify(5, 21, 5.0, 0.0, trace::kKeptMark), -1);
  // Points 0 to 9 lie on the eastward leg, so only its two ends stay. Over 0 to 20 the corner at
  // point 10 lies some 700 m off the line between the ends and is kept as the third.
  EXPECT_EQ(trace.Simplify(0, 9, 5.0, 0.0, trace::kKeptMark), 2);
  EXPECT_EQ(trace.Simplify(0, 20, 5.0, 0.0, trace::kKeptMark), 3);
  TracePoint corner;
  ASSERT_TRUE(trace.GetPoint(10, corner));
  EXPECT_TRUE(corner.flags & trace::kKeptMark);
  // Spacing wider than the legs: the corner is too close to both ends to matter.
  EXPECT_EQ(trace.Simplify(0, 20, 5.0, 5000.0, trace::kKeptMark), 2);
}

// A straight glide at 10 Hz, 3 m between points, east, north and north-east,
// drawn with tolerance 0 and a 70 m spacing: about one point each 70 to 140 m
// stays, not nearly every point (a pass that split one point off each time
// kept them all, at a cost growing with their square).
TEST(FlightTraceSimplify, AStraightGlideKeepsAboutOnePointPerSpacing) {
  // Circles of latitude shrink with the cosine, so a 3 m step east needs a larger angle than a 3 m
  // step north.
  const double east = 3.0 / (geo::kEarthRadius * std::cos(0.8)), north = 3.0 / geo::kEarthRadius;
  for (const auto& [dLon, dLat] : {std::pair{east, 0.0}, std::pair{0.0, north}, std::pair{east * std::sqrt(0.5), north * std::sqrt(0.5)}}) {
    std::vector<TracePoint> points(2000);
    for (size_t i = 0; i < points.size(); ++i) {
      // Stored as float: off the line by their rounding, some 0.2 m.
      points[i].latitude = static_cast<float>(0.8 + dLat * double(i));
      points[i].longitude = static_cast<float>(0.15 + dLon * double(i));
    }
    const int32_t kept = trace::SimplifyPoints(points.data(), 0, 1999, 0.0, 70.0, trace::kKeptMark);
    // 1999 steps of 3 m make about 6000 m. In whole numbers the bounds are 42 points for one each
    // 140 m and 87 for one each 70 m plus the ends.
    EXPECT_GE(kept, 6000 / 140) << dLon << " " << dLat;
    EXPECT_LE(kept, 6000 / 70 + 2) << dLon << " " << dLat;
  }
}

TEST(FlightTracePointAsFix, GivesBackTheRecordedValues) {
  CFlightTrace trace;
  trace.Reset(10);
  CGpsFix fix = GoodFix(3);
  fix.groundSpeed = 23.45;
  fix.track = 1.5;
  fix.gpsAltitude = 1234.5;
  fix.flags = fix::kFlying;
  trace.AddFix(fix, false, false);
  CGpsFix back;
  // The trace holds one point, so index 0 is valid and index 1, asked for at the end, must fail.
  ASSERT_TRUE(trace.GetPointAsFix(0, back));
  EXPECT_EQ(back.quality, fix::kOk);
  EXPECT_EQ(back.satellites, 7);
  EXPECT_NEAR(back.groundSpeed, 23.45, 0.005);
  EXPECT_NEAR(back.track, 1.5, 1e-4);
  EXPECT_NEAR(back.gpsAltitude, 1234.5, 1e-3);
  EXPECT_EQ(back.airspeed, fix::kUnset);
  EXPECT_FALSE(trace.GetPointAsFix(1, back));
}

class FlightTraceRecovery : public mvtest::TempDeviceRoot {};

TEST_F(FlightTraceRecovery, ARoundTripRestoresTheSamePointsBitForBit) {
  std::vector<TracePoint> before;
  {
    CFlightTrace trace;
    trace.Reset(50);
    for (int s = 0; s < 120; ++s) {  // thinned twice on the way, each time rewritten
      CGpsFix fix = GoodFix(s, 0.8 + s * 1e-6);
      fix.groundSpeed = s * 0.3;
      fix.vario = std::sin(s) * 3;
      fix.track = s * 0.1;
      fix.flags = s % 7 < 3 ? fix::kCirclingRight : 0;
      fix.energyAltitude = 800 + s;
      // With true as the second argument the recovery file follows the trace fix by fix, so this
      // test needs no SaveState.
      trace.AddFix(fix, true, false);
    }
    before = trace.CopyPoints(0, trace.GetCount() - 1);
  }  // the archive writes its last appended points at the end
  CFlightTrace restored;
  // Smaller than the stored 50, so the check below can tell which of the two capacities wins.
  restored.Reset(20);
  ASSERT_TRUE(restored.LoadState());
  EXPECT_EQ(restored.GetCapacity(), 50) << "the larger of stored and configured";
  const std::vector<TracePoint> after = restored.CopyPoints(0, restored.GetCount() - 1);
  // The loop reads both vectors by one index, so unequal sizes must stop the test here.
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(std::memcmp(&after[i], &before[i], sizeof(TracePoint)), 0) << i;
}

TEST_F(FlightTraceRecovery, ACutFileKeepsItsWholePointsAndAForeignOneIsRefused) {
  {
    CFlightTrace trace;
    trace.Reset(50);
    AddSeconds(trace, 0, 10);
    ASSERT_TRUE(trace.SaveState(true));
  }
  const std::string path = "Recovery/mqv_histbuf.rcv";
  std::string content = ReadHostFile(path);
  // Each point takes 60 bytes in the file, so cutting 30 leaves half of the tenth, and the nine
  // whole ones are loaded.
  MakeHostFile(path, content.substr(0, content.size() - 30));
  CFlightTrace cut;
  cut.Reset(50);
  EXPECT_TRUE(cut.LoadState());
  EXPECT_EQ(cut.GetCount(), 9);

  // A blob of another size, or a capacity that cannot be ours.
  std::string foreign = content;
  // The ten points end the file, so the first begins 600 bytes before its end, with the byte that
  // gives its size.
  const size_t firstBlob = foreign.size() - 10 * 60;
  foreign[firstBlob] = 40;
  MakeHostFile(path, foreign);
  CFlightTrace refused;
  refused.Reset(30);
  // Three points are put in first: the count of 0 below shows that a refused load also empties the
  // trace, while the capacity of 30 stays.
  AddSeconds(refused, 0, 3);
  EXPECT_FALSE(refused.LoadState());
  EXPECT_EQ(refused.GetCount(), 0);
  EXPECT_EQ(refused.GetCapacity(), 30);
  MakeHostFile(path, "garbage");
  EXPECT_FALSE(refused.LoadState());
  EXPECT_EQ(refused.GetCount(), 0);
  // A short file claiming more points than any setting gives: not ours, and
  // no room is taken for them.
  std::string claiming = content.substr(0, content.size() - 10 * 60);
  const int32_t huge = CFlightTrace::kMaxCapacity + 1;
  // The file head ends with the capacity as four bytes, low byte first, and 0x32 is 50. The check
  // makes sure that the replacement below hits this field and no other.
  ASSERT_EQ(claiming.compare(claiming.size() - 4, 4, std::string("\x32\0\0\0", 4)), 0);  // the stored 50
  claiming.replace(claiming.size() - 4, 4, reinterpret_cast<const char*>(&huge), 4);
  MakeHostFile(path, claiming);
  EXPECT_FALSE(refused.LoadState());
  EXPECT_EQ(refused.GetCapacity(), 30);
}

TEST_F(FlightTraceRecovery, ANewFlightKeepsTheFileUntilTheNextPointRewritesIt) {
  CFlightTrace trace;
  trace.Reset(50);
  for (int s = 0; s < 10; ++s) trace.AddFix(GoodFix(s), true, false);
  trace.ClearFrom(0, true);
  EXPECT_EQ(trace.GetCount(), 0);
  trace.AddFix(GoodFix(100), true, false);
  // Deleting the file leaves point 100 in memory. The next recorded point then writes the whole
  // trace again, which is why 100 and 101 both come back.
  trace.DeleteStateFile();
  EXPECT_FALSE(std::filesystem::exists(Host("Recovery/mqv_histbuf.rcv")));
  trace.AddFix(GoodFix(101), true, false);
  {
    // A second trace that is only sized and destroyed must leave the recovery file as it is.
    CFlightTrace other;
    other.Reset(50);
  }
  CFlightTrace restored;
  restored.Reset(50);
  ASSERT_TRUE(restored.LoadState());
  EXPECT_EQ(Seconds(restored), (std::vector<int>{100, 101}));
}

}  // namespace
