/*
 * Checks where a point, a track or a height lies relative to an airspace. Outlines are written in
 * degrees and converted to radians on the way into the item; each probe then asks for the
 * horizontal relation and compares flags and metres with values worked out separately. In the
 * horizontal flags 1 means inside and 2 that the track crosses the outline. The vertical flags use
 * 1 for inside or undecidable, 2 for a crossing between two fixes, 4 for below and 8 for above.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "airspace/item/AirspaceItem.h"
#include "core/geo/Geodesy.h"
#include "tests/airspace/support/airspace_fixture.h"

namespace {

using namespace airspace;
constexpr double kGeometryDeg = geo::kDegToRad;

// A plain item with an outline given in degrees, released at the end of the test.
struct Shape {
  explicit Shape(const std::vector<CGeoPoint>& degrees) {
    item = new CAirspaceItem();
    item->Unlock(ITF_LOCK_EXCLUSIVE);
    std::vector<CGeoPoint> radians;
    for (const CGeoPoint& p : degrees) radians.push_back({p.x * kGeometryDeg, p.y * kGeometryDeg});
    item->SetPoints(radians.data(), static_cast<int>(radians.size()));
  }
  ~Shape() { item->Release(); }
  CAirspaceItem* operator->() { return item; }
  CAirspaceItem* item;
};

// Walks the bearings 0 to 360 in steps of 2, giving 181 points of which the last repeats the
// first, so the ring is closed. The chords cut slightly inside the true circle: for 5000 m by 5000
// * (1 - cos 1°), about 0.8 m, which the 3 m tolerances absorb. Destination yields radians, turned
// back into degrees because Shape expects them.
std::vector<CGeoPoint> Circle(double lonDeg, double latDeg, double metres) {
  std::vector<CGeoPoint> points;
  for (int deg = 0; deg <= 360; deg += 2) {
    double lon, lat;
    Destination(lon, lat, lonDeg * kGeometryDeg, latDeg * kGeometryDeg, metres, deg * kGeometryDeg);
    points.push_back({lon / kGeometryDeg, lat / kGeometryDeg});
  }
  return points;
}

double SphereMetres(double lon1, double lat1, double lon2, double lat2) {
  double d, b;
  SphereDistanceBearing(d, b, lon1 * kGeometryDeg, lat1 * kGeometryDeg, lon2 * kGeometryDeg, lat2 * kGeometryDeg);
  return d;
}

struct Probe {
  double lon, lat;  // degrees
  bool inside;
  double distance;  // metres, negative inside; 0: not checked
  double tolerance;
};

// The track is zero here, so bit 2 plays no part. Bit 1 and Contains must give the same answer for
// each probe.
void Check(Shape& shape, const std::vector<Probe>& probes, const char* what) {
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::string(what) + " at " + std::to_string(p.lon) + ", " + std::to_string(p.lat));
    double distance = 0;
    CGeoPoint nearest{};
    const int flags = shape->GetHorizontalRelation(p.lon * kGeometryDeg, p.lat * kGeometryDeg, 0, 0, distance, nearest);
    EXPECT_EQ((flags & 1) != 0, p.inside);
    EXPECT_EQ(shape->Contains(p.lon * kGeometryDeg, p.lat * kGeometryDeg), p.inside);
    if (p.distance != 0) EXPECT_NEAR(distance, p.distance, p.tolerance);
  }
}

TEST(AirspaceGeometry, OpenPolygonIsClosedImplicitly) {
  // Four corners without the closing point: the west edge exists all the same.
  Shape square({{10, 50}, {10.1, 50}, {10.1, 50.1}, {10, 50.1}});
  // 0.01 degree of longitude at this latitude, about 714 m. The centre is 0.05 degree from the
  // west and east edges, 5 * 714 = 3570 m, while the south and north edges are about 5560 m away,
  // so the side edges decide its distance.
  const double eastWest = 0.01 * kGeometryDeg * std::cos(50.05 * kGeometryDeg) * kEarthRadius;
  // A point on the south edge counts as inside and one on the north edge as outside, so two areas
  // stacked on a common parallel do not both claim it.
  Check(square,
        {{10.05, 50.05, true, -5 * eastWest, 5},
         {9.99, 50.05, false, eastWest, 2},
         {10.12, 50.05, false, 2 * eastWest, 3},
         {10.05, 49.99, false, 0.01 * kGeometryDeg * kEarthRadius, 2},
         {10.05, 50.2, false, 0.1 * kGeometryDeg * kEarthRadius, 5},
         {10.05, 50.0, true, 0, 0},   // on the floor's latitude: counted once
         {10.05, 50.1, false, 0, 0}},
        "square");
}

TEST(AirspaceGeometry, CircleInsideOutsideAndDistance) {
  Shape circle(Circle(20, 0, 5000));
  // Serves for latitude too, since on the equator a degree is equally long both ways on a sphere.
  const double east = 1.0 / 6370775.019839136 / kGeometryDeg;  // one metre of longitude on the equator, degrees
  Check(circle,
        {{20, 0, true, -5000, 3},
         {20 + 6000 * east, 0, false, 1000, 3},
         {20, 4000 * east, true, -1000, 3},
         {20 - 4999 * east, 0, true, 0, 0},
         {20 + 5010 * east, 0, false, 10, 3}},
        "circle");
  // The equivalent radius is that of a circle with the same area. The 180-sided ring loses about
  // 0.5 m against 5000.
  EXPECT_NEAR(circle->equivalentRadius, 5000, 5);
  EXPECT_NEAR(circle->GetCentreDistance(20 * kGeometryDeg, 0), 0, 1e-6);
}

TEST(AirspaceGeometry, ShapeAcrossTheDateLine) {
  // Longitudes as files give them: 179.9 E, then 179.9 W.
  Shape square({{179.9, -17}, {-179.9, -17}, {-179.9, -16.9}, {179.9, -16.9}, {179.9, -17}});
  // 0.05 degree of longitude at 16.95 south, about 5.3 km: the distance from the probes at 179.95
  // to the nearer side. On the 180 meridian the sides are twice as far, so the north and south
  // edges, 0.05 degree of latitude away, are nearest there.
  const double tenth = 0.05 * kGeometryDeg * std::cos(16.95 * kGeometryDeg) * kEarthRadius;
  Check(square,
        {{179.95, -16.95, true, -tenth, 3},
         {-179.95, -16.95, true, -tenth, 3},
         {180, -16.95, true, -0.05 * kGeometryDeg * kEarthRadius, 3},
         {-180, -16.95, true, -0.05 * kGeometryDeg * kEarthRadius, 3},
         {179.85, -16.95, false, tenth, 3},
         {-179.85, -16.95, false, tenth, 3},
         {0, -16.95, false, 0, 0}},
        "date line");
  EXPECT_LT(square->box.east - square->box.west, 1 * kGeometryDeg) << "the box spans 0.2 degrees, not the world";
  // Width times height in radians, narrowed by the cosine of the latitude, is turned into the
  // radius of an equal circle, about 8.7 km.
  EXPECT_NEAR(square->equivalentRadius, std::sqrt(0.2 * 0.1 * kGeometryDeg * kGeometryDeg * std::cos(16.95 * kGeometryDeg) / geo::kPi) * kEarthRadius, 20);
}

TEST(AirspaceGeometry, CircleAroundTheNorthPole) {
  const double radius = 300000;
  // The centre is one degree, some 111 km, from the pole, so a 300 km circle holds the pole and
  // its outline runs through all longitudes.
  Shape cap(Circle(0, 89, radius));
  EXPECT_EQ(cap->poleWrap, 1);
  std::vector<Probe> probes;
  for (double lon = -180; lon < 180; lon += 15) {
    for (double lat = 85; lat <= 90; lat += 0.25) {
      // The expected answer comes from the great-circle distance to the centre, not from the
      // outline. Latitude 90 is included, where every longitude names the same point and must be
      // inside.
      const double fromCentre = SphereMetres(0, 89, lon, lat);
      if (std::fabs(fromCentre - radius) < 3000) continue;  // too close to the boundary to say
      probes.push_back({lon, lat, fromCentre < radius, 0, 0});
    }
  }
  Check(cap, probes, "north cap");
  double distance;
  CGeoPoint nearest{};
  cap->GetHorizontalRelation(0, 85 * kGeometryDeg, 0, 0, distance, nearest);
  // Four degrees of latitude less the radius: about 445 - 300 = 145 km.
  EXPECT_NEAR(distance, SphereMetres(0, 85, 0, 89) - radius, 500);
}

TEST(AirspaceGeometry, PolygonAroundTheSouthPole) {
  std::vector<CGeoPoint> ring;
  // Longitudes past 180 are folded, 225 becoming -135, so the ring jumps in sign once and has no
  // closing point.
  for (int lon = 0; lon < 360; lon += 45) ring.push_back({lon > 180 ? lon - 360.0 : double(lon), -80});
  Shape cap(ring);
  EXPECT_EQ(cap->poleWrap, -1);
  // No vertex lies south of -80, yet the box must reach the pole or points near it would fail the
  // box.
  EXPECT_DOUBLE_EQ(cap->box.south, -geo::kPi / 2);
  // The pair at longitude -120 fixes how edges run. A great circle between the vertices at -135
  // and -90 would bend to about -80.7 there and leave -80.5 outside; the expected result needs
  // edges that follow the parallel.
  Check(cap,
        {{0, -85, true, 0, 0},
         {170, -89.9, true, 0, 0},
         {-120, -80.5, true, 0, 0},
         {-120, -79.5, false, 0, 0},
         {60, -60, false, 20 * kGeometryDeg * kEarthRadius, 1000}},
        "south cap");
}

TEST(AirspaceGeometry, SinglePointAndNoPoints) {
  Shape point({{5, 5}});
  double distance = 0;
  CGeoPoint nearest{};
  EXPECT_EQ(point->GetHorizontalRelation(5 * kGeometryDeg, 6 * kGeometryDeg, 0, 0, distance, nearest), 0);
  // One point makes no edge to measure, so the distance is a huge placeholder, not the roughly 111
  // km to the point itself.
  EXPECT_DOUBLE_EQ(distance, 2147483647.0 * kEarthRadius);

  CAirspaceItem* empty = new CAirspaceItem();
  // An item without points returns 0 and writes nothing, so a caller must set the distance before
  // the call if it reads it afterwards.
  distance = 42;
  EXPECT_EQ(empty->GetHorizontalRelation(0, 0, 0, 0, distance, nearest), 0);
  EXPECT_EQ(distance, 42) << "outputs untouched";
  empty->Release();
}

TEST(AirspaceGeometry, TrackCrossing) {
  Shape square({{10, 50}, {10.1, 50}, {10.1, 50.1}, {10, 50.1}, {10, 50}});
  const double px = 9.99 * kGeometryDeg, py = 50.05 * kGeometryDeg;
  // Subtracting the same two products that place the edge and the start keeps start plus toEdge on
  // the edge as closely as doubles allow; 0.01 * kGeometryDeg could round differently.
  const double toEdge = 10 * kGeometryDeg - 9.99 * kGeometryDeg;
  const struct {
    double dx, dy;
    int flags;
  } cases[] = {
      {2 * toEdge, 0, 2},        // into the square
      {-2 * toEdge, 0, 0},       // away from it
      {toEdge, 0, 0},            // ends exactly on the edge: open interval
      {0, 0.2 * kGeometryDeg, 0},        // along it, outside
      {30 * toEdge, 0, 2},       // through it
  };
  // The start is outside, so bit 1 stays clear throughout. The last track ends at 10.29, crossing
  // two edges, and still gives just 2.
  for (const auto& c : cases) {
    double distance;
    CGeoPoint nearest{};
    EXPECT_EQ(square->GetHorizontalRelation(px, py, c.dx, c.dy, distance, nearest), c.flags) << c.dx << " " << c.dy;
  }
}

TEST(AirspaceGeometry, EquivalentRadiusOfAKilometreSquareAtAnyLatitude) {
  for (double lat : {0.0, 45.0, 70.0}) {
    std::vector<CGeoPoint> square;
    double lon = 10 * kGeometryDeg, y = lat * kGeometryDeg;
    square.push_back({lon, y});
    for (double bearing : {90.0, 0.0, 270.0, 180.0}) {
      // Each leg starts where the previous one ended, as lon and y are both input and result. The
      // fifth point lands close to the first rather than exactly on it.
      Destination(lon, y, lon, y, 1000, bearing * kGeometryDeg);
      square.push_back({lon, y});
    }
    for (CGeoPoint& p : square) p = {p.x / kGeometryDeg, p.y / kGeometryDeg};
    Shape shape(square);
    // A square kilometre has the radius sqrt(1000000 / pi) = 564.19 m, whatever the latitude.
    EXPECT_NEAR(shape->equivalentRadius, 564.19, 3) << lat;
  }
}

TEST(AirspaceGeometry, ProfileSpans) {
  Shape square({{10, 50}, {10.1, 50}, {10.1, 50.1}, {10, 50.1}});
  square->type = kTypeRestricted;
  square->lowerRef = kRefAgl;
  square->lower = 300;
  square->upperRef = kRefUnlimited;
  CProfileSpan spans[4];
  // From inside, leaving once through the east edge half way along the segment.
  int n = square->GetProfileSpans(10.05 * kGeometryDeg, 50.05 * kGeometryDeg, 10.15 * kGeometryDeg, 50.05 * kGeometryDeg, spans, 4);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(spans[0].category, 7);
  EXPECT_FLOAT_EQ(spans[0].from, 0.0f);
  EXPECT_NEAR(spans[0].to, 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(spans[0].lower, 100301.0f) << "heights above ground are marked";
  EXPECT_FLOAT_EQ(spans[0].upper, 50000.0f);
  // Through: in at a quarter, out at three quarters.
  n = square->GetProfileSpans(10.0 * kGeometryDeg - 0.05 * kGeometryDeg, 50.05 * kGeometryDeg, 10.15 * kGeometryDeg, 50.05 * kGeometryDeg, spans, 4);
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(spans[0].from, 0.25f, 1e-5);
  EXPECT_NEAR(spans[0].to, 0.75f, 1e-5);
  EXPECT_EQ(square->GetProfileSpans(11 * kGeometryDeg, 51 * kGeometryDeg, 12 * kGeometryDeg, 51 * kGeometryDeg, spans, 4), 0);
}

class VerticalRelation : public mvtest::AirspaceRoot {};

// The fix holds pressure altitude, altitude above sea level and height above ground, in that
// order. A distance is negative below the floor, positive above the ceiling and 0 within. When a
// limit cannot be evaluated the distance is -16384 and the flag is 1, so an undecidable airspace
// is treated as if the aircraft were in it.
TEST_F(VerticalRelation, DistancesAndFlags) {
  const double none = -16384.0;
  const struct {
    const char* what;
    int lowerRef;
    float lower;
    int upperRef;
    float upper;
    CAirspaceFixHeights fix;
    double distance;
    int flags;
  } cases[] = {
      {"below an MSL band", kRefMsl, 1000, kRefMsl, 2000, {none, 500, none}, -500, 4},
      {"inside it", kRefMsl, 1000, kRefMsl, 2000, {none, 1500, none}, 0, 1},
      {"on its floor", kRefMsl, 1000, kRefMsl, 2000, {none, 1000, none}, 0, 1},
      {"above it", kRefMsl, 1000, kRefMsl, 2000, {none, 2500, none}, 500, 8},
      {"no altitude", kRefMsl, 1000, kRefMsl, 2000, {none, none, none}, none, 1},
      {"flight levels use the pressure altitude", kRefStd, 1981.2f, kRefStd, 3048, {1900, 5000, none}, -81.2, 4},
      {"AGL floor below 10 m counts as the ground", kRefAgl, 5, kRefMsl, 2000, {none, 2500, 100}, 500, 8},
      {"AGL floor above the ground is not evaluated", kRefAgl, 300, kRefMsl, 2000, {none, 2500, 100}, none, 1},
      {"unlimited ceiling", kRefMsl, 1000, kRefUnlimited, none, {none, 2500, none}, none, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CAirspaceItem* item = new CAirspaceItem();
    item->lowerRef = c.lowerRef;
    item->lower = c.lower;
    item->upperRef = c.upperRef;
    item->upper = c.upper;
    double distance = 0;
    EXPECT_EQ(item->GetVerticalRelation(c.fix, nullptr, distance), c.flags);
    // The margin covers limits such as 1981.2, which a float cannot hold exactly.
    EXPECT_NEAR(distance, c.distance, 0.01);
    item->Release();
  }
}

TEST_F(VerticalRelation, FloorOfFiveMetresBecomesGroundAndCrossingIsFlagged) {
  CAirspaceItem* item = new CAirspaceItem();
  item->lowerRef = kRefAgl;
  item->lower = 5;
  item->upperRef = kRefMsl;
  item->upper = 2000;
  std::wstring text;
  // This query also writes to the item: the 5 m floor is stored as 0. The text names the limit the
  // distance refers to, 2000 m being 6562 ft.
  EXPECT_EQ(item->GetVerticalDistance({-16384.0, 2500, 100}, &text), 500);
  EXPECT_EQ(item->lower, 0.0f);
  EXPECT_EQ(text, L"6562MSL");
  double distance;
  const CAirspaceFixHeights above{-16384.0, 2500, 100}, inside{-16384.0, 1500, 100};
  // The second fix is within the limits and the first above them, so 2 joins 8. The same fix given
  // twice crosses nothing.
  EXPECT_EQ(item->GetVerticalRelation(above, &inside, distance), 8 | 2);
  EXPECT_EQ(item->GetVerticalRelation(above, &above, distance), 8);
  item->Release();
}

}  // namespace
