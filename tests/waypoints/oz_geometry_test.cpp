// Zone shapes and the progress of synthetic flights through them, also
// across the date line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "waypoints/zone/OzTrack.h"

namespace {

// Marks times, positions and radii as not known.
constexpr double kOzGeometryUnset = -16384.0;
// Times are in days, so one second is 1/86400.
constexpr double kSecond = 1.0 / 86400.0;
double OzGeometryDeg(double d) { return d * geo::kDegToRad; }

// A prepared zone: parsed from its text, centred, with R1 as the radius in use.
struct Zone : COzTrack {
  // A failed parse is reported but does not stop the test. The centre is given in degrees and
  // stored in radians.
  Zone(const wchar_t* text, double lonDeg, double latDeg) {
    CUnitConverter units;
    EXPECT_TRUE(ParseCup(true, text, units));
    longitude = OzGeometryDeg(lonDeg);
    latitude = OzGeometryDeg(latDeg);
    // Parsing alone leaves no usable shape for these tests: the geometry works with the radius in
    // use, not with R1.
    radiusInUse = r1;
  }
  // The position at a distance (m) and bearing (deg) from the centre.
  GeoVertex At(double distance, double bearingDeg) const {
    double lon = 0.0;
    double lat = 0.0;
    // Longitude comes back in x and latitude in y, both in radians.
    Destination(lon, lat, longitude, latitude, distance, OzGeometryDeg(bearingDeg));
    return {lon, lat};
  }
  bool InsideAt(double distance, double bearingDeg) const {
    const GeoVertex p = At(distance, bearingDeg);
    return IsInside(p.x, p.y);
  }
};

double Distance(double lon1, double lat1, double lon2, double lat2) {
  double d = 0.0;
  double b = 0.0;
  DistanceBearing(d, b, lon1, lat1, lon2, lat2);
  return d;
}

// The zone kinds every test runs over; the axis A12 = 0 puts sectors south of the centre.
const wchar_t* const kCylinder = L"OZ=0,R1=500m,A1=180";
// A1 is the half angle: 45 opens the sector from 135 to 225 degrees around south.
const wchar_t* const kSector = L"OZ=0,R1=3km,A1=45";
// The same sector with a full circle of 500 m around the centre added.
const wchar_t* const kKeyhole = L"OZ=0,R1=10km,A1=45,R2=500m,A2=180";
// With A2=0 the second radius adds no sector but cuts a hole of 2 km out of the first.
const wchar_t* const kAnnulus = L"OZ=0,R1=10km,A1=45,R2=2km,A2=0";
// R1 is half the length, so the line reaches 1 km to either side of the centre.
const wchar_t* const kLine = L"OZ=0,R1=1km,Line=1";

TEST(OzOutline, PointCountsFollowTheRadiusAndTheKind) {
  // The number of arc points grows with the radius: 30 below 2000 m, 60 from 2000 m and 90 from
  // 7000 m. Sectors add corner points: the keyhole has 1 + 90 + 1 + 15 + 15 = 122.
  struct Case {
    const wchar_t* text;
    int32_t count;
  } cases[] = {
      {L"OZ=0,R1=1999m,A1=180", 30},
      {L"OZ=0,R1=2000m,A1=180", 60},
      {L"OZ=0,R1=7000m,A1=180", 90},
      {L"OZ=0,R1=3km,A1=45", 60 + 2},
      {kKeyhole, 1 + 90 + 1 + 15 + 15},
      {L"OZ=0,R1=10km,A1=45,R2=500m,A2=30", 1 + 90 + 1 + 15 + 1 + 15},
      {kLine, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + wcslen(c.text)));
    Zone zone(c.text, 7.0, 45.0);
    EXPECT_EQ(zone.BuildOutline(), c.count);
    // The outline is read after BuildOutline has filled it; the returned count says how many of
    // its points are valid.
    const GeoVertex* p = zone.GetOutline();
    EXPECT_NEAR(p[0].x, p[c.count - 1].x, 1e-9);  // closed
    EXPECT_NEAR(p[0].y, p[c.count - 1].y, 1e-9);
  }
  Zone sector(kSector, 7.0, 45.0);
  sector.BuildOutline();
  const GeoVertex* p = sector.GetOutline();
  // A sector starts at its centre, so the arc begins at index 1.
  EXPECT_EQ(p[0].x, sector.longitude);
  EXPECT_NEAR(Distance(p[1].x, p[1].y, sector.longitude, sector.latitude), 3000.0, 1e-3);
  EXPECT_NEAR(Distance(p[30].x, p[30].y, sector.longitude, sector.latitude), 3000.0, 1e-3);
}

TEST(OzOutline, NoShapeWithoutCentreOrRadiusInUse) {
  Zone zone(kCylinder, 7.0, 45.0);
  zone.radiusInUse = -16384;
  EXPECT_EQ(zone.BuildOutline(), 0);
  EXPECT_FALSE(zone.IsInside(zone.longitude, zone.latitude));
  GeoRect rect{};
  EXPECT_FALSE(zone.GetBounds(rect));
  // The radius is put back so that the missing latitude alone is what prevents the shape.
  zone.radiusInUse = 500;
  zone.latitude = kOzGeometryUnset;
  EXPECT_EQ(zone.BuildOutline(), 0);
  double fractions[10];
  // Starts at -1 to show that a failed call still sets the count to 0.
  int32_t count = -1;
  EXPECT_FALSE(zone.IntersectSegment(0.1, 0.1, 0.2, 0.2, fractions, count));
  EXPECT_EQ(count, 0);
}

TEST(OzOutline, BoundsAndOutlineStayWholeAcrossTheDateLine) {
  // At 40 degrees south, 20 km is about 0.23 degrees of longitude, so the eastern edge lies near
  // 180.13.
  Zone zone(L"OZ=0,R1=20km,A1=180", 179.9, -40.0);
  GeoRect rect{};
  ASSERT_TRUE(zone.GetBounds(rect));
  EXPECT_LT(rect.west, OzGeometryDeg(179.9));
  EXPECT_GT(rect.east, geo::kPi);  // runs on past +180
  EXPECT_LT(rect.east - rect.west, OzGeometryDeg(1.0));
  EXPECT_NEAR(rect.north - rect.south, 2 * 20000.0 / geo::kEarthRadius, 1e-4);
  // A segment from west of the line to east of it crosses the circle twice.
  double fractions[10];
  int32_t count = 0;
  const GeoVertex a = zone.At(40000, 270);
  const GeoVertex b = zone.At(40000, 90);
  ASSERT_TRUE(zone.IntersectSegment(a.x, a.y, b.x, b.y, fractions, count));
  ASSERT_EQ(count, 2);
  // Sorted because the checks need the nearer crossing first. The segment is 80 km long and meets
  // the circle after 20 and 60 km, hence 0.25 and 0.75.
  std::sort(fractions, fractions + 2);
  EXPECT_NEAR(fractions[0], 0.25, 0.01);
  EXPECT_NEAR(fractions[1], 0.75, 0.01);
}

TEST(OzInside, EveryKindAroundItsCentre) {
  struct Case {
    const wchar_t* text;
    double distance;
    double bearing;  // from the centre
    bool inside;
  } cases[] = {
      {kCylinder, 5, 77, true},  // within 10 m counts as on the axis
      {kCylinder, 499, 300, true},
      {kCylinder, 501, 300, false},
      {kSector, 2900, 180, true},  // the sector lies opposite the axis
      {kSector, 2900, 140, true},
      {kSector, 2900, 130, false},
      {kSector, 2900, 0, false},
      {kSector, 3100, 180, false},
      {kKeyhole, 400, 0, true},  // the full circle of R2, straight against the axis too
      {kKeyhole, 600, 0, false},
      {kKeyhole, 9000, 200, true},
      {kKeyhole, 9000, 240, false},
      {kAnnulus, 1000, 180, false},  // inside R2 without a second sector
      {kAnnulus, 5000, 180, true},
      {kLine, 5, 0, false},  // a line is never inside
      {kLine, 300, 180, false},
  };
  // One centre far from the date line and one on either side of it. At 45 degrees north 0.001
  // degrees is about 79 m, so the shapes near 180 reach across.
  for (double lon : {7.0, 179.999, -179.999}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + wcslen(c.text)) << " " << c.distance << " m "
                                      << c.bearing << " deg, centre " << lon);
      Zone zone(c.text, lon, 45.0);
      EXPECT_EQ(zone.InsideAt(c.distance, c.bearing), c.inside);
    }
  }
}

TEST(OzNearest, BoundaryPointOfEveryKind) {
  // Where the nearest point lies on a straight edge, the numbers come from a triangle: 2000 m at
  // 90 degrees is 45 degrees off the edge at 135, so the foot is 1414 m out and 1414 m away. From
  // 5000 m the foot would be 3536 m out, past the 3000 m edge, so its end is taken.
  struct Case {
    const wchar_t* text;
    double distance;
    double bearing;
    double expectDistance;
    double pointDistance;  // of the boundary point from the centre
    double pointBearing;
  } cases[] = {
      {kCylinder, 800, 60, 300, 500, 60},
      {kCylinder, 200, 60, 300, 500, 60},
      {kSector, 5000, 180, 2000, 3000, 180},
      {kSector, 1000, 0, 1000, 0, 0},            // behind the centre: its corner
      {kSector, 2000, 90, 2000 * std::sin(OzGeometryDeg(45)), 2000 * std::cos(OzGeometryDeg(45)), 135},  // foot on the edge
      {kSector, 5000, 90, 0, 3000, 135},  // beyond the edge's end
      {kAnnulus, 1000, 180, 1000, 2000, 180},
      {kKeyhole, 700, 0, 200, 500, 0},
      {kKeyhole, 300, 5, 200, 500, 5},  // a full circle has no edge radial to snap to
      {kLine, 300, 180, 300, 0, 0},
      {kLine, 300, 270, 0, 300, 270},
      {kLine, 1500, 90, 500, 1000, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + wcslen(c.text)) << " " << c.distance << " m "
                                    << c.bearing << " deg");
    Zone zone(c.text, -179.99, 45.0);
    const GeoVertex p = zone.At(c.distance, c.bearing);
    double lon = 0.0;
    double lat = 0.0;
    double distance = 0.0;
    zone.NearestBoundaryPoint(p.x, p.y, lon, lat, distance);
    const GeoVertex expected = zone.At(c.pointDistance, c.pointBearing);
    EXPECT_NEAR(Distance(lon, lat, expected.x, expected.y), 0.0, 2.0);
    // The distance comes from flat offsets along the axis: close, not exact.
    EXPECT_NEAR(distance, Distance(lon, lat, p.x, p.y), 5.0);
    // An expected distance of 0 in the table skips this check; the one above still compares the
    // distance with the returned point.
    if (c.expectDistance > 0) EXPECT_NEAR(distance, c.expectDistance, 5.0);
  }
}

// A flight along a great circle: one fix a second.
struct Flight {
  // Day number and fraction: .5 is noon. The previous fix stays unset until the first Fly.
  double time = 45000.5;
  double lon = kOzGeometryUnset;
  double lat = kOzGeometryUnset;
  double previousTime = kOzGeometryUnset;
  double previousLon = kOzGeometryUnset;
  double previousLat = kOzGeometryUnset;
  double altitude = 1000.0;

  // Sets the position only. Time, altitude and previous fix keep their values, which matters when
  // a Flight is copied.
  void Start(GeoVertex at) {
    lon = at.x;
    lat = at.y;
  }
  // Moves by the distance along the bearing and runs the zone's step.
  int32_t Fly(COzTrack& zone, double distance, double bearingDeg, const OzTaskRules* rules = nullptr,
              bool startRules = false) {
    // The old fix has to be saved before the move, since Step judges the change between the two.
    previousTime = time;
    previousLon = lon;
    previousLat = lat;
    Destination(lon, lat, previousLon, previousLat, distance, OzGeometryDeg(bearingDeg));
    time += kSecond;
    return zone.Step(time, lon, lat, altitude, previousTime, previousLon, previousLat, startRules, rules, true);
  }
  // Codes of a straight flight of n steps.
  std::vector<int32_t> FlyStraight(COzTrack& zone, int n, double step, double bearingDeg,
                                   const OzTaskRules* rules = nullptr, bool startRules = false) {
    std::vector<int32_t> codes;
    // The bearing is applied anew at each position.
    for (int i = 0; i < n; ++i) codes.push_back(Fly(zone, step, bearingDeg, rules, startRules));
    return codes;
  }
};

int Count(const std::vector<int32_t>& codes, int32_t code) {
  int n = 0;
  // The comparison yields 0 or 1, so the sum is the number of matches.
  for (int32_t c : codes) n += c == code;
  return n;
}

TEST(OzProgress, ThroughEveryAreaKindAndAcrossTheDateLine) {
  struct Case {
    const wchar_t* text;
    double bearing;  // flown through the centre
  } cases[] = {{kCylinder, 90}, {kSector, 0}, {kKeyhole, 0}, {kKeyhole, 180}, {kAnnulus, 0}};
  for (double lon : {7.0, 179.995, -179.995}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + wcslen(c.text)) << " bearing " << c.bearing
                                      << " centre " << lon);
      Zone zone(c.text, lon, 45.0);
      Flight f;
      // Starts 12 km before the centre; 240 steps of 100 m end 12 km beyond it, clear of the
      // largest radius, 10 km, on both sides.
      f.Start(zone.At(12000, c.bearing + 180));
      const std::vector<int32_t> codes = f.FlyStraight(zone, 240, 100, c.bearing);
      EXPECT_EQ(Count(codes, kOzEntered), 1);
      EXPECT_EQ(Count(codes, kOzLeft), 1);
      // No codes other than these four may appear: the parts have to add up to the 240 steps.
      EXPECT_EQ(Count(codes, kOzEntered) + Count(codes, kOzLeft) + Count(codes, kOzInside) + Count(codes, 0), 240);
      ASSERT_NE(zone.entryTime, kOzGeometryUnset);
      ASSERT_NE(zone.exitTime, kOzGeometryUnset);
      EXPECT_GT(zone.exitTime, zone.entryTime);
      EXPECT_GT(zone.boundaryDistance, 0.0);
      // None of these zones is an assigned area, so a single sample is kept.
      EXPECT_EQ(zone.GetSampleCount(), 1);
    }
  }
}

TEST(OzProgress, EntryExitAndReentryOfACylinder) {
  // On the equator the date line runs about 111 m east of this centre, so the flight crosses it
  // inside the circle.
  Zone zone(kCylinder, 179.999, 0.0);
  Flight f;
  f.Start(zone.At(700, 270));
  // Positions from here on, west to east: 600 m west, 400 m west, the centre, 600 m east and 700 m
  // east, then back to 100 m west.
  EXPECT_EQ(f.Fly(zone, 100, 90), kOzNothing);
  EXPECT_GT(zone.boundaryDistance, 0.0);
  EXPECT_EQ(f.Fly(zone, 200, 90), kOzEntered);  // now 400 m west of the centre
  const double entered = f.time;
  EXPECT_EQ(zone.entryTime, entered);
  EXPECT_LT(zone.boundaryDistance, 0.0);
  // Negative inside: 400 m from the centre of a 500 m circle leaves 100 m to the edge.
  EXPECT_NEAR(zone.boundaryDistance, -100.0, 1.0);
  EXPECT_EQ(f.Fly(zone, 400, 90), kOzInside);
  const double lastInside = f.time;
  EXPECT_EQ(f.Fly(zone, 600, 90), kOzLeft);
  EXPECT_EQ(zone.exitTime, lastInside);  // the last fix inside, not the first outside
  EXPECT_EQ(zone.entryTime, entered);
  EXPECT_EQ(f.Fly(zone, 100, 90), kOzNothing);
  EXPECT_EQ(f.Fly(zone, 800, 270), kOzEntered);
  EXPECT_GT(zone.entryTime, lastInside);
  // A new entry replaces the entry time and clears the exit time, so the zone counts as occupied
  // again.
  EXPECT_EQ(zone.exitTime, kOzGeometryUnset);
}

TEST(OzProgress, UnusableTimesChangeNothing) {
  Zone zone(kCylinder, 7.0, 45.0);
  const GeoVertex in = zone.At(100, 0);
  const GeoVertex out = zone.At(900, 0);
  // A previous time that is equal, later or unset gives no usable interval, so no entry is
  // recorded although the positions go from outside to inside.
  for (double previous : {45000.5, 45000.6, kOzGeometryUnset}) {
    EXPECT_EQ(zone.Step(45000.5, in.x, in.y, 0, previous, out.x, out.y, false, nullptr, true), kOzNothing);
    EXPECT_EQ(zone.entryTime, kOzGeometryUnset);
    EXPECT_NEAR(zone.boundaryDistance, -400.0, 1.0);  // still given, negative inside
  }
  // The same holds when the fix's own time is unset.
  EXPECT_EQ(zone.Step(kOzGeometryUnset, in.x, in.y, 0, 45000.5, out.x, out.y, false, nullptr, false), kOzNothing);
}

TEST(OzProgress, LineCrossings) {
  // The line runs east-west through the centre; A12 = 0 makes northward the valid direction.
  for (double lon : {7.0, 180.0, -179.9999}) {
    SCOPED_TRACE(lon);
    Zone zone(kLine, lon, 45.0);
    Flight f;
    f.Start(zone.At(300, 180));
    // From 300 m to 100 m south of the line; the next step of 200 m crosses it.
    EXPECT_EQ(f.FlyStraight(zone, 2, 100, 0), (std::vector<int32_t>{0, 0}));
    const double before = f.time;
    EXPECT_EQ(f.Fly(zone, 200, 0), kOzLineCrossed);
    // A line has no inside, so the two times hold the fixes on either side of the crossing.
    EXPECT_EQ(zone.entryTime, before);
    EXPECT_EQ(zone.exitTime, f.time);
    EXPECT_EQ(zone.GetSampleCount(), 1);
    // The same code reports a crossing against the direction and one before the start gate.
    EXPECT_EQ(f.Fly(zone, 200, 180), kOzCrossedEarly);  // back against the direction

    Zone wide(kLine, lon, 45.0);
    Flight g;
    // 1600 m to the south-west is 1131 m west and 1131 m south. Flying 2 km north passes 131 m
    // outside the line's end at 1000 m.
    g.Start(wide.At(1600, 225));  // beyond the western end
    EXPECT_EQ(g.FlyStraight(wide, 20, 100, 0), std::vector<int32_t>(20, 0));
    EXPECT_EQ(wide.entryTime, kOzGeometryUnset);
    EXPECT_GT(wide.boundaryDistance, 0.0);
  }
}

TEST(OzProgress, StartGatesHoldBackTheStart) {
  // 12:00 local with the grace period of 30 s: 11:59:30 is the earliest valid start.
  OzTaskRules rules;
  // Gate times are fractions of a day, so 0.5 is 12:00.
  rules.firstGate = 0.5;
  rules.gateCount = 1;
  struct Case {
    int secondsBeforeNoon;
    int32_t line;
    // 60 s before noon is 11:59:00, ahead of the earliest start; 15 s before is 11:59:45, within
    // the grace period.
    int32_t cylinder;
  } cases[] = {{60, kOzCrossedEarly, kOzInside}, {15, kOzLineCrossed, kOzEntered}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondsBeforeNoon);
    Zone line(kLine, 7.0, 45.0);
    Flight f;
    // One second more than the case says, because Fly moves the time on before it calls Step.
    f.time = 45000.5 - (c.secondsBeforeNoon + 1) * kSecond;
    f.Start(line.At(100, 180));
    EXPECT_EQ(f.Fly(line, 200, 0, &rules, true), c.line);
    EXPECT_NE(line.entryTime, kOzGeometryUnset);  // the crossing is recorded either way

    Zone cylinder(kCylinder, 7.0, 45.0);
    Flight g;
    // The first flight has already moved on a second. Taking it back puts this zone's fix at the
    // same moment.
    g.time = f.time - kSecond;
    g.Start(cylinder.At(600, 180));
    EXPECT_EQ(g.Fly(cylinder, 200, 0, &rules, true), c.cylinder);
    // Unlike the line, a cylinder records no entry before the gate. It only reports that the
    // position is inside.
    EXPECT_EQ(cylinder.entryTime != kOzGeometryUnset, c.cylinder == kOzEntered);
    // Without the start rules the gates do not count.
    Zone plain(kCylinder, 7.0, 45.0);
    Flight h = g;
    h.Start(plain.At(600, 180));
    // The copy was made after g had flown, so its time is set back as well.
    h.time = g.time - kSecond;
    EXPECT_EQ(h.Fly(plain, 200, 0, &rules, false), kOzEntered);
  }
}

TEST(OzProgress, LeavingBeforeTheGateIsNotReported) {
  OzTaskRules rules;
  // 0.75 is 18:00, so the flight at noon comes before the first gate.
  rules.firstGate = 0.75;
  rules.gateCount = 3;
  rules.gateInterval = 600;
  Zone zone(kCylinder, 7.0, 45.0);
  zone.entryTime = 45000.4;  // entered earlier, before the gates were set
  Flight f;
  f.Start(zone.At(400, 0));
  // From 400 m to 700 m north, out of the circle. No code is given, yet the exit time is still
  // written, with the last fix inside.
  EXPECT_EQ(f.Fly(zone, 300, 0, &rules, true), kOzNothing);
  EXPECT_EQ(zone.exitTime, f.previousTime);
}

TEST(OzProgress, StartHeightRule) {
  OzTaskRules rules;
  rules.startTop = true;
  rules.maxStartAltitude = 1500;
  Zone zone(kCylinder, 7.0, 45.0);
  Flight f;
  f.Start(zone.At(600, 180));
  f.altitude = 1600;
  // After this step the position is 400 m from the centre, inside the circle, but 1600 m is above
  // the limit and so does not count as being in the zone.
  EXPECT_EQ(f.Fly(zone, 200, 0, &rules, true), kOzNothing);
  f.altitude = 1400;
  EXPECT_EQ(f.Fly(zone, 10, 0, &rules, true), kOzEntered);
  f.altitude = 1600;
  // Climbing above the limit counts as leaving, although the position is still well within the
  // circle.
  EXPECT_EQ(f.Fly(zone, 10, 0, &rules, true), kOzLeft);
  f.altitude = kOzGeometryUnset;
  // An unknown altitude is not held against the pilot: the zone is entered again.
  EXPECT_EQ(f.Fly(zone, 10, 0, &rules, true), kOzEntered);
}

TEST(OzSamples, AnAreaKeepsItsTrackAndThinsItWhenFull) {
  // AAT=1 makes the zone an area that keeps its track instead of a single sample.
  Zone area(L"OZ=0,R1=20km,A1=180,AAT=1", 179.99, 45.0);
  Flight f;
  f.Start(area.At(15000, 180));
  int32_t greatest = 0;
  for (int i = 0; i < 250; ++i) {
    // The first 100 steps of 150 m lead from 15 km south to the centre. After that the bearing
    // runs from 45 to 216 degrees over and over, so the track bends and stays within the 20 km.
    f.Fly(area, 150, i < 100 ? 0 : 45 + (i % 20) * 9);  // a leg, then turns
    greatest = std::max(greatest, area.GetSampleCount());
    ASSERT_LE(area.GetSampleCount(), COzTrack::kMaxSamples);
  }
  // The list has to fill up completely at least once, or the thinning would not have been tested.
  EXPECT_EQ(greatest, COzTrack::kMaxSamples);
  const OzSample* s = area.GetSamples();
  // Thinning may drop samples but must keep their order in time, and the newest one has to stay.
  for (int32_t i = 1; i < area.GetSampleCount(); ++i) EXPECT_GT(s[i].time, s[i - 1].time);
  EXPECT_EQ(s[area.GetSampleCount() - 1].time, f.time);
}

TEST(OzSamples, TheHundredAndFirstSampleComesAfterThinning) {
  Zone area(L"OZ=0,R1=20km,A1=180,AAT=1", 7.0, 45.0);
  for (int i = 0; i < 100; ++i) {
    const GeoVertex p = area.At(100.0 * i, 0);
    area.AddSample(45000.5 + i * kSecond, p.x, p.y, true);
  }
  ASSERT_EQ(area.GetSampleCount(), 100);
  // The list is full with 100 samples, so this one forces the thinning first. First and newest
  // sample survive, and at most 67 remain.
  area.AddSample(45001.0, area.longitude, area.latitude, true);
  EXPECT_LE(area.GetSampleCount(), 67);
  EXPECT_EQ(area.GetSamples()[0].time, 45000.5);
  EXPECT_EQ(area.GetSamples()[area.GetSampleCount() - 1].time, 45001.0);

  // Scored samples off the track's shape are dropped first.
  Zone scored(L"OZ=0,R1=20km,A1=180,AAT=1", 7.0, 45.0);
  for (int i = 0; i < 100; ++i) {
    // The track jumps from a northward to an eastward line at sample 50, which gives it a shape
    // with a corner.
    const GeoVertex p = scored.At(100.0 * i, i < 50 ? 0 : 90);
    scored.AddSample(45000.5 + i * kSecond, p.x, p.y, true);
    // Index i is right only because nothing is thinned during the first 100 samples.
    scored.GetSamples()[i].score = 5.0f;
  }
  scored.AddSample(45001.0, scored.longitude, scored.latitude, true);
  EXPECT_LE(scored.GetSampleCount(), 67);
  EXPECT_GE(scored.GetSampleCount(), 2);
}

TEST(OzSamples, OtherZonesKeepOneSampleAtTheirCentre) {
  Zone zone(kCylinder, 7.0, 45.0);
  zone.AddSample(45000.5, 0.1, 0.2, false);
  // The second sample replaces the first, as the later time shows.
  zone.AddSample(45000.6, 0.1, 0.2, false);
  ASSERT_EQ(zone.GetSampleCount(), 1);
  EXPECT_EQ(zone.GetSamples()[0].time, 45000.6);
  // The last argument false puts the sample at the zone's centre, true at the given position.
  // Samples hold floats, hence the comparison in float precision.
  EXPECT_FLOAT_EQ(zone.GetSamples()[0].lon, float(zone.longitude));
  zone.AddSample(45000.7, 0.1, 0.2, true);
  EXPECT_FLOAT_EQ(zone.GetSamples()[0].lon, 0.1f);
}

TEST(OzTrackAlloc, FreeStandingZonesComeFromThePool) {
  COzTrack* zone = COzTrack::Alloc();
  ASSERT_NE(zone, nullptr);
  EXPECT_NE(zone->GetAllocKind(), 0);
  EXPECT_EQ(zone->defaultZone, 1);
  // A result of 1 shows that the lock was free. It is undone before the zone goes back to the
  // pool.
  EXPECT_EQ(zone->Lock(ITF_LOCK_EXCLUSIVE), 1);  // handed out unlocked
  zone->Unlock(ITF_LOCK_EXCLUSIVE);
  COzTrack::Free(zone);
  // Null is accepted.
  COzTrack::Free(nullptr);
}

}  // namespace

namespace {

// Gate times are local: with the active units two hours ahead of UTC, the
// 12:00 gate opens at 10:00 UTC.
TEST(OzProgressLocal, GateTimesFollowTheActiveUtcOffset) {
  CUnitConverter units;
  const double setting = GetUtcOffsetSetting();
  // The setting and the active units are global, so both are remembered and put back for the tests
  // that follow.
  CUnitConverter* const active = g_activeUnits;
  SetUtcOffsetSetting(2.0);
  // The converter takes up the new setting through this call, so it comes after the setting is
  // changed and before the flights.
  units.UpdateUtcOffset();
  g_activeUnits = &units;
  OzTaskRules rules;
  rules.firstGate = 0.5;
  rules.gateCount = 1;
  // 11.5 UTC is 13:30 local and open; without the offset it would be half an hour early. 9.9 is
  // 11:54 local, still before the grace period, and 10.1 is 12:06.
  struct Case {
    double utcHour;
    int32_t code;
  } cases[] = {{11.5, kOzLineCrossed}, {9.9, kOzCrossedEarly}, {10.1, kOzLineCrossed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utcHour);
    Zone line(kLine, 7.0, 45.0);
    Flight f;
    f.time = 45000.0 + c.utcHour / 24.0;
    f.Start(line.At(100, 180));
    EXPECT_EQ(f.Fly(line, 200, 0, &rules, true), c.code);
  }
  // Has to happen before units goes out of scope, or the global would point at a dead object. The
  // loop uses EXPECT, which does not leave the test, so a failed check still gets here.
  g_activeUnits = active;
  SetUtcOffsetSetting(setting);
}

}  // namespace
