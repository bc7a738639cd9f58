/*
 * Tests where a segment crosses a polygon outline, how rectangles overlap and contain one another,
 * and some conversions of screen vectors and angles. The polygon tests pass through Cross, which
 * calls the function under test with a bounded buffer, and ExpectFractions, which compares the
 * results. A crossing is a fraction of the segment, 0 at its start and 1 at its end. Outlines
 * repeat their first vertex to close, and crossings come in the order of the edges, not along the
 * segment.
 */
#include "core/geo/GeoShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/geo/Geodesy.h"

namespace {

constexpr double kD = 0.001;  // a small square side, radians

// A closed square of side kD with its lower left corner at (x, y).
std::vector<GeoVertex> Square(double x = 0, double y = 0) {
  return {{x, y}, {x + kD, y}, {x + kD, y + kD}, {x, y + kD}, {x, y}};
}

std::vector<double> Cross(const std::vector<GeoVertex>& polygon, double x1, double y1, double x2, double y2,
                          int capacity = 8) {
  // The buffer is exactly as large as the capacity passed on, so a memory checker would notice a
  // write beyond it.
  std::vector<double> out(static_cast<size_t>(capacity));
  const int n = IntersectSegmentPolygon(polygon.data(), static_cast<int>(polygon.size()), x1, y1, x2, y2, out.data(),
                                        capacity);
  out.resize(static_cast<size_t>(n));
  return out;
}

void ExpectFractions(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
  // Stops this helper before the loop could index past the shorter list; the calling test carries
  // on.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << what << " #" << i;
}

TEST(SegmentPolygon, CrossingsInsideAndOutside) {
  const std::vector<GeoVertex> sq = Square();
  const double m = kD / 2;
  // An end inside the square is reported as 0 or 1 itself. For "entering", the segment runs 1.5 kD
  // from -kD and meets the left edge after kD, giving 2/3, and its end inside adds 1. For
  // "through", the length is 3 kD, so the left edge is at 1/3 and the right one at 2/3.
  const struct {
    const char* what;
    double x1, y1, x2, y2;
    std::vector<double> want;
  } cases[] = {
      {"inside", 0.2 * kD, m, 0.8 * kD, m, {0.0, 1.0}},
      {"entering", -kD, m, m, m, {2.0 / 3.0, 1.0}},
      {"leaving", m, m, 2 * kD, m, {0.0, 1.0 / 3.0}},
      {"through", -kD, m, 2 * kD, m, {2.0 / 3.0, 1.0 / 3.0}},  // in edge order: right edge first
      {"outside", -kD, -kD, -0.5 * kD, -kD, {}},
      {"along an edge", -kD, 0, 2 * kD, 0, {}},
      {"touching a vertex", -kD, kD, kD, -kD, {}},
      {"start on the left edge counts as inside", 0, m, m, m, {0.0, 1.0}},
      {"start on the right edge counts as outside", kD, m, 2 * kD, m, {}},
  };
  for (const auto& c : cases) ExpectFractions(Cross(sq, c.x1, c.y1, c.x2, c.y2), c.want, c.what);
}

TEST(SegmentPolygon, CapacityAndMissingInput) {
  const std::vector<GeoVertex> sq = Square();
  ExpectFractions(Cross(sq, -kD, kD / 2, 2 * kD, kD / 2, 1), {2.0 / 3.0}, "first crossing only");
  // With more room this would give 0 and 1; the start takes the only place.
  ExpectFractions(Cross(sq, kD / 4, kD / 2, kD / 2, kD / 2, 1), {0.0}, "inside, room for one");
  double out[4];
  // No polygon, a single vertex or no room for output all count as no crossing.
  EXPECT_EQ(IntersectSegmentPolygon(nullptr, 5, 0, 0, 1, 1, out, 4), 0);
  EXPECT_EQ(IntersectSegmentPolygon(sq.data(), 1, 0, 0, 1, 1, out, 4), 0);
  EXPECT_EQ(IntersectSegmentPolygon(sq.data(), 5, 0, 0, 1, 1, out, 0), 0);
}

TEST(SegmentPolygon, OutlinesAcrossTheDateLine) {
  const double e = geo::kPi - kD / 2;  // the square straddles 180 degrees
  const std::vector<GeoVertex> sq = {{e, 0}, {-e, 0}, {-e, kD}, {e, kD}, {e, 0}};
  ExpectFractions(Cross(sq, geo::kPi - kD / 4, kD / 2, -geo::kPi + kD / 4, kD / 2), {0.0, 1.0}, "inside both sides");
  // The segment is 1.75 kD long and reaches the west edge, at pi - kD / 2, after 1.5 kD.
  ExpectFractions(Cross(sq, geo::kPi - 2 * kD, kD / 2, geo::kPi - kD / 4, kD / 2), {1.5 / 1.75, 1.0}, "entering");
  ExpectFractions(Cross(sq, -geo::kPi + 2 * kD, kD / 2, -geo::kPi + kD, kD / 2), {}, "outside east");
}

TEST(SegmentPolygon, FarSegmentsMissAnOutlineAcrossTheDateLine) {
  const double r = geo::kDegToRad;
  const double n15 = 15 * r, n16 = 16 * r;
  // 179E to 179W, 15N to 16N.
  const std::vector<GeoVertex> sq = {{179 * r, n15}, {-179 * r, n15}, {-179 * r, n16}, {179 * r, n16}, {179 * r, n15}};
  const double mid = 15.5 * r;
  // Read as plain numbers, the outline would stretch 358 degrees from -179 to 179 and contain all
  // of these segments. They must miss the narrow strip it really covers.
  const struct {
    const char* what;
    double x1, x2;
  } far[] = {
      {"at 0 degrees", 0, 0.5 * r},        {"at 0 degrees westward", 0.5 * r, -0.5 * r},
      {"at 90E", 90 * r, 91 * r},          {"at 90W", -91 * r, -90 * r},
      {"just west of it", 170 * r, 178 * r}, {"just east of it", -178 * r, -170 * r},
  };
  for (const auto& c : far) ExpectFractions(Cross(sq, c.x1, mid, c.x2, mid), {}, c.what);
  ExpectFractions(Cross(sq, 0, n15 - r, 0, n16 + r), {}, "at 0 degrees northward");
  // The way from 178 to 182 degrees is four long: the west edge at 179 lies at 0.25, the east edge
  // at 181 at 0.75.
  ExpectFractions(Cross(sq, 178 * r, mid, -178 * r, mid), {0.75, 0.25}, "through, in edge order: east edge first");
  // Starts inside, hence 0, and meets the east edge after 0.5 of 1.5 degrees.
  ExpectFractions(Cross(sq, -179.5 * r, mid, -178 * r, mid), {0.0, 1.0 / 3.0}, "leaving east");
}

TEST(GeoRects, OverlapContainAndPoint) {
  // Arguments run west, north, east, south, so this one spans 0 to 2 both ways.
  const GeoRect a = MakeGeoRect(0, 2, 2, 0);
  EXPECT_TRUE(GeoRectsOverlap(a, MakeGeoRect(2, 1, 3, 0)));   // sharing an edge
  EXPECT_FALSE(GeoRectsOverlap(a, MakeGeoRect(2.1, 1, 3, 0)));
  EXPECT_TRUE(GeoRectContains(a, MakeGeoRect(0, 2, 1, 1)));    // edges may coincide
  EXPECT_FALSE(GeoRectContains(a, MakeGeoRect(-0.1, 2, 1, 1)));
  EXPECT_TRUE(GeoRectContainsPoint(a, 1, 1));
  EXPECT_FALSE(GeoRectContainsPoint(a, 2, 1));  // on the edge
  // One unit per hundred pixels. Latitude is negated because screen y grows downwards, so the
  // bottom at 320 becomes south -3.2.
  struct Flat : IScreenToGeo {
    void ScreenToGeo(double x, double y, double& lon, double& lat) override {
      lon = x / 100;
      lat = -y / 100;
    }
  } projection;
  GeoRect out{};
  ScreenRectToGeoRect({0, 0, 240, 320}, projection, out);
  EXPECT_DOUBLE_EQ(out.west, 0);
  EXPECT_DOUBLE_EQ(out.east, 2.4);
  EXPECT_DOUBLE_EQ(out.north, 0);
  EXPECT_DOUBLE_EQ(out.south, -3.2);
}

TEST(ScreenVectors, BearingsLengthsAndDegreeMinutes) {
  const struct {
    double dx, dy, bearing;
  } cases[] = {{0, 1, 0}, {1, 0, geo::kPi / 2}, {0, -1, geo::kPi}, {-1, 0, 1.5 * geo::kPi}};
  // Bearings run clockwise from up and stay positive: a vector to the left is 1.5 pi, not -pi / 2.
  for (const auto& c : cases) EXPECT_NEAR(VectorBearing(c.dx, c.dy), c.bearing, 1e-12) << c.dx << "," << c.dy;
  double dx = 0, dy = 0;
  // y falls from 10 to 6, which is upwards on the screen, so dy is +4.
  ScreenOffset({10, 10}, {13, 6}, dx, dy);
  EXPECT_EQ(dx, 3);
  EXPECT_EQ(dy, 4);
  EXPECT_EQ(VectorLength(dx, dy), 5);
  // The two digits after the point are whole minutes: 48.07038 is 48 degrees 7.038 minutes, and
  // 7.038 / 60 = 0.1173.
  EXPECT_NEAR(DegMinToRadians(48.07038) * geo::kRadToDeg, 48.1173, 1e-9);
  EXPECT_NEAR(DegMinToRadians(0.30) * geo::kRadToDeg, 0.5, 1e-12);
}

}  // namespace
