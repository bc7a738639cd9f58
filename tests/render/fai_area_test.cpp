// The FAI triangle area: its outlines checked against the rule computed
// here on the sphere, the hit test, the arcs of equal total and a drawing.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "config/mappage/MapPage.h"
#include "config/settings/SettingsGroups.h"
#include "core/geo/Geodesy.h"
#include "platform/ui/gfx/png_file.h"
#include "render/canvas/Canvas.h"
#include "render/fai/FaiArea.h"
#include "render/projection/Projection.h"
#include "tests/render/support/canvas_pixels.h"
#include "tests/support/test_paths.h"

namespace {
constexpr double kR = geo::kEarthRadius;
constexpr double kDeg = geo::kDegToRad;

// Distance alone, for callers with no use for the bearing. Angles go in as radians and metres come
// out, the unit Judge compares with faiDist.
double Sphere(double lon1, double lat1, double lon2, double lat2) {
  double d = 0, b = 0;
  SphereDistanceBearing(d, b, lon1, lat1, lon2, lat2);
  return d;
}

// One row of the parameter table. The position and bearing are in degrees and become radians in
// SetUp; the text becomes part of the test's name, so it must differ from row to row.
struct Leg {
  const char* what;
  double lonA, latA, km, bearingDeg;
};

// The triangle A-B-C against the rule: how far inside (positive) or outside
// (negative) the nearest limit lies, as a fraction of the total.
struct Verdict {
  // The total is in metres, the slack a share of that total, and right tells whether C lies right
  // of the line from A to B.
  double total, slack;
  bool right;
};

// Works the rule out from the three side lengths alone, so that CFaiArea is checked by other means
// than its own. Below faiDist only the smallest share counts; from faiDist on, each leg has a
// lower and an upper limit. With limits of 25% and 45%, legs of 30%, 30% and 40% give min(0.05,
// 0.15, 0.15, 0.05) = 0.05.
Verdict Judge(double lonA, double latA, double lonB, double latB, double lon, double lat) {
  const CTaskOptionSettings rule;
  const double ab = Sphere(lonA, latA, lonB, latB), ac = Sphere(lonA, latA, lon, lat), bc = Sphere(lonB, latB, lon, lat);
  const double total = ab + ac + bc;
  // Starts above any value a leg can give, so the first leg replaces it.
  double slack = 1;
  for (double leg : {ab, ac, bc}) {
    if (total < rule.faiDist) {
      slack = std::min(slack, leg / total - rule.fac28);
    } else {
      slack = std::min({slack, leg / total - rule.fac25, rule.fac45 - leg / total});
    }
  }
  double d = 0, toB = 0, toC = 0;
  SphereDistanceBearing(d, toB, lonA, latA, lonB, latB);
  SphereDistanceBearing(d, toC, lonA, latA, lon, lat);
  // The difference is brought to a signed angle first, since bearings wrap at north: 350 degrees
  // to B and 10 to C must count as 20 to the right, not 340 to the left.
  const double turn = NormalizeAngleSigned(toC - toB);
  return {total, slack, turn > 0};
}

class FaiAreaLegs : public ::testing::TestWithParam<Leg> {
 protected:
  void SetUp() override {
    const Leg& leg = GetParam();
    lonA = leg.lonA * kDeg;
    latA = leg.latA * kDeg;
    // B is not in the table but follows from A, the length and the bearing, so the length in the
    // parameter is the true length of A-B.
    Destination(lonB, latB, lonA, latA, leg.km * 1000, leg.bearingDeg * kDeg);
    // The points come first, then the outlines worked out from them; true asks for the area right
    // of A to B, the side Judge calls right.
    area.SetPoints(lonA, latA, lonB, latB, true);
    area.ComputeOutlines(CTaskOptionSettings());
  }
  double lonA = 0, latA = 0, lonB = 0, latB = 0;
  CFaiArea area;
};

TEST_P(FaiAreaLegs, OutlinesLieOnTheRuleAndTheRegionIsTheRule) {
  const double c = GetParam().km * 1000;
  const double faiDist = CTaskOptionSettings().faiDist;
  // The totals each outline spans, from the leg alone.
  const bool small = c / 0.44 < faiDist, large = c / 0.25 > faiDist;
  // Fatal on failure, because the loops below index the outline by this count.
  ASSERT_EQ(area.GetSmallCount(), small ? 30 : 0);
  EXPECT_EQ(area.GetLargeCount() > 0, large);
  // The totals come back as angles, and the earth's radius turns them into metres. With both other
  // legs at their least 28%, A-B takes the remaining 44%, so 60 km gives 60 / 0.44 = 136 km.
  // Without a small part the 45% limit sets the least total, but never under faiDist.
  EXPECT_NEAR(area.GetMinimumTotal() * kR, small ? c / 0.44 : std::max(faiDist, c / 0.45), 1.0);
  // The total is greatest when A-B has the smallest share allowed: 200 km at 25% gives 800 km.
  // Where only the small part exists the share is 28%, and faiDist cuts the total off.
  EXPECT_NEAR(area.GetMaximumTotal() * kR, large ? c / 0.25 : std::min(c / 0.28, faiDist), 1.0);

  // Every vertex is a triangle on the limit of the rule, right of A to B.
  auto onLimit = [&](const SFaiVertex& v, bool smallOutline) {
    const Verdict j = Judge(lonA, latA, lonB, latB, v.lon, v.lat);
    EXPECT_TRUE(j.right);
    if (smallOutline) {
      EXPECT_LE(j.total, faiDist * 1.001);
      // A vertex may also lie on the edge where the total ends the small part. There the shares
      // can be well within their limits, so the slack alone would reject it.
      EXPECT_TRUE(std::fabs(j.slack) < 0.002 || std::fabs(j.total - std::min(c / 0.28, faiDist)) < faiDist * 0.002)
          << j.slack << " " << j.total;
    } else {
      EXPECT_GE(j.total, faiDist * 0.999);
      EXPECT_TRUE(std::fabs(j.slack) < 0.002 || std::fabs(j.total - faiDist) < faiDist * 0.002)
          << j.slack << " " << j.total;
    }
  };
  for (int i = 0; i < area.GetSmallCount(); ++i) onLimit(area.GetSmall()[i], true);
  for (int i = 0; i < area.GetLargeCount(); ++i) onLimit(area.GetLarge()[i], false);

  // Sample points around the leg: inside exactly where the rule holds (points
  // close to a limit are left out: the outlines are polygons of few vertices).
  int checked = 0, wrong = 0;
  // The grid reaches 1.2 leg lengths from the middle of the leg, as an angle, in 40 steps each
  // way.
  const double reach = c * 1.2 / kR;
  for (int i = -40; i <= 40; ++i)
    for (int k = -40; k <= 40; ++k) {
      const double lat = (latA + latB) / 2 + reach * i / 40;
      // Meridians close up away from the equator; dividing by the cosine keeps the east-west steps
      // as long on the ground as the north-south ones.
      const double lon = (lonA + lonB) / 2 + reach * k / 40 / std::cos(lat);
      const Verdict j = Judge(lonA, latA, lonB, latB, lon, lat);
      if (std::fabs(j.slack) < 0.01 || std::fabs(j.total - faiDist) < faiDist * 0.01) continue;
      ++checked;
      if (area.IsInside(lon, lat) != (j.right && j.slack > 0)) ++wrong;
    }
  // Guards against a test that passes by skipping: of the 81 x 81 = 6561 samples, more than 3000
  // must have been compared.
  EXPECT_GT(checked, 3000);
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Legs, FaiAreaLegs,
                         ::testing::Values(Leg{"short", 10, 45, 60, 30}, Leg{"200 km", 10, 45, 200, 70},
                                           Leg{"300 km", 10, 45, 300, 200}, Leg{"500 km", 10, 45, 500, 100},
                                           Leg{"750 km", 10, 47, 750, 0},
                                           Leg{"across Greenwich", -1.5, 52, 300, 90},
                                           Leg{"across the date line", 179, -40, 400, 80}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "200 km" becomes "200_km".
                           std::string name = info.param.what;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

TEST(FaiArea, ALegBelow10KmHasNoArea) {
  CFaiArea area;
  double lon = 0, lat = 0;
  Destination(lon, lat, 0.1, 0.8, 9000, 1.0);
  area.SetPoints(0.1, 0.8, lon, lat, true);
  area.ComputeOutlines(CTaskOptionSettings());
  // Arcs are asked for as well, so that the zero sum below covers them and not just the two
  // outlines.
  area.ComputeArcs(100);
  EXPECT_EQ(area.GetSmallCount() + area.GetLargeCount() + area.GetArcCount(), 0);
  EXPECT_FALSE(area.IsInside(0.1, 0.8));
}

TEST(FaiArea, TheSideFlagMirrorsTheArea) {
  double lonB = 0, latB = 0;
  Destination(lonB, latB, 10 * kDeg, 45 * kDeg, 200000, 0);  // north
  double east = 0, west = 0, lat = 0;
  // 45.9 degrees is about the middle of the leg. A point 90 km to the side has two legs of about
  // 134.5 km and a total of 469 km: shares of 28.7%, 28.7% and 42.6%, which fit the rule. Both
  // calls give the same latitude, so one variable serves for both.
  Destination(east, lat, 10 * kDeg, 45.9 * kDeg, 90000, geo::kPi / 2);
  Destination(west, lat, 10 * kDeg, 45.9 * kDeg, 90000, -geo::kPi / 2);
  CFaiArea area;
  area.SetPoints(10 * kDeg, 45 * kDeg, lonB, latB, true);
  area.ComputeOutlines(CTaskOptionSettings());
  EXPECT_TRUE(area.IsInside(east, lat));
  EXPECT_FALSE(area.IsInside(west, lat));
  area.SetPoints(10 * kDeg, 45 * kDeg, lonB, latB, false);
  area.ComputeOutlines(CTaskOptionSettings());
  EXPECT_FALSE(area.IsInside(east, lat));
  EXPECT_TRUE(area.IsInside(west, lat));
}

TEST(FaiArea, ArcsJoinPointsOfEqualTotal) {
  double lonB = 0, latB = 0;
  Destination(lonB, latB, 10 * kDeg, 45 * kDeg, 300000, 1.2);
  CFaiArea area;
  area.SetPoints(10 * kDeg, 45 * kDeg, lonB, latB, true);
  area.ComputeOutlines(CTaskOptionSettings());
  area.ComputeArcs(1000);  // 80 px = 80 km: arcs every 100 km
  ASSERT_GT(area.GetArcCount(), 3);
  for (int k = 0; k < area.GetArcCount(); ++k) {
    // The label starts with the total in kilometres; stod reads that number and ignores what
    // follows it.
    const double total = std::stod(area.GetArcLabel(k)) * 1000;
    EXPECT_EQ(static_cast<int>(total) % 100000, 0) << k;
    for (int i = 0; i < CFaiArea::kArcPoints; ++i) {
      const SFaiVertex& v = area.GetArc(k)[i];
      const Verdict j = Judge(10 * kDeg, 45 * kDeg, lonB, latB, v.lon, v.lat);
      EXPECT_NEAR(j.total, total, total * 0.01) << k << " " << i;
      EXPECT_TRUE(j.right);
    }
  }
}

TEST(FaiArea, DrawnOnTheMapAndWrittenToAPicture) {
  CCanvas canvas;
  ASSERT_TRUE(canvas.Create(320, 320));
  canvas.FillRect(plat::RECT{0, 0, 320, 320}, mvtest::kWhite);
  CMapProjection projection;
  // 2.5 km a pixel, centred between the leg and its area.
  double lonB = 0, latB = 0;
  Destination(lonB, latB, 10 * kDeg, 45 * kDeg, 300000, 0);
  projection.SetView(160, 160, 11.5 * kDeg, 46.3 * kDeg, 800000, 320);
  CMapPage page;
  page.showFaiKm = true;
  page.flightPens[kFaiFill].SetPenColor(0x0000C0);
  page.flightPens[kFaiFill].SetBrushColor(0x00C0FF);
  page.flightPens[kFaiFill].SetFillAlpha(128);
  CFaiArea area;
  area.SetPoints(10 * kDeg, 45 * kDeg, lonB, latB, true);
  // Neither ComputeOutlines nor ComputeArcs is called here: the arc count checked next shows that
  // Draw does that work itself.
  area.Draw(canvas, projection, page);
  EXPECT_GT(area.GetArcCount(), 0);

  // A point well inside is filled, one left of the leg stays white.
  double lon = 0, lat = 0;
  // 200 km out from the middle of the 300 km leg the other two legs are about 250 km each: a total
  // of 800 km with shares of 37.5%, 31% and 31%.
  Destination(lon, lat, 10 * kDeg, 46.35 * kDeg, 200000, geo::kPi / 2);
  int x = 0, y = 0;
  projection.WorldToScreen(lon, lat, &x, &y);
  // Only "not white" is asked for, since the half-transparent fill mixes with the ground and an
  // arc or label may cross the point.
  EXPECT_NE(mvtest::PixelAt(canvas, x, y), mvtest::kWhite);
  Destination(lon, lat, 10 * kDeg, 46.35 * kDeg, 150000, -geo::kPi / 2);
  projection.WorldToScreen(lon, lat, &x, &y);
  EXPECT_EQ(mvtest::PixelAt(canvas, x, y), mvtest::kWhite);

  // The picture, upright.
  const std::string path = mvtest::WriteCanvasPng(canvas, "fai_area.png");
  ASSERT_FALSE(path.empty());
  EXPECT_NE(plat::LoadPng(path), nullptr);
}

}  // namespace
