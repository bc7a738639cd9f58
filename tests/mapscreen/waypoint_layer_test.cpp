// The buffer's waypoints over the map by the page's label rows: the style's
// picture turned with the runway, one or two label lines with a box telling
// the reach, squares when the view holds too many points, the navigation
// target always labelled, and the declutter switches keeping labels apart.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "config/mappage/MapPage.h"
#include "core/geo/UnitConverter.h"
#include "core/style/ScreenScale.h"
#include "input/fix/GpsFix.h"
#include "app/ui/controls/WaypointSymbol.h"
#include "mapscreen/symbols/WaypointStrips.h"
#include "mapscreen/view/WaypointLayer.h"
#include "render/canvas/Canvas.h"
#include "render/canvas/IconStrip.h"
#include "render/labels/LabelGrid.h"
#include "render/projection/Projection.h"
#include "tests/mapscreen/support/screen_fixture.h"
#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/target/TargetData.h"

namespace {

// The view shows 20 km on 240 pixels, so a pixel is about 83 m and a point 6000 m from the centre
// falls 72 pixels away from it.
constexpr int kWaypointLayerSide = 240;
constexpr double kWaypointLayerLat = -36.0, kWaypointLayerLon = 146.3;
constexpr double kMetresPerDegree = 111320.0;
constexpr plat::COLORREF kWaypointLayerWhite = 0xFFFFFF;

using Pixel = std::function<bool(plat::COLORREF)>;

// Counts dark shades as well as pure black, so softened text edges are ink too. The box and square
// colours each have a channel at 255 and never pass.
bool WaypointLayerDark(plat::COLORREF c) { return (c & 0xFF) < 80 && ((c >> 8) & 0xFF) < 80 && ((c >> 16) & 0xFF) < 80; }
bool BoxGreen(plat::COLORREF c) { return mvtest::NearColour(c, 0x00FF00); }
bool BoxOrange(plat::COLORREF c) { return mvtest::NearColour(c, 0x00C0FF); }
bool SquareBlue(plat::COLORREF c) { return mvtest::NearColour(c, 0xFF0000); }

// A test sets a label row with SetRow, adds points in metres with Add, calls Draw and then looks
// at pixels around ScreenOf. Draw does not clear the canvas, so a test that wants a clean picture
// has to wipe it itself.
class WaypointLayer : public mvtest::ScreenItemsTest {
 protected:
  void SetUp() override {
    ScreenItemsTest::SetUp();
    settings->polar.mc = 1.0;
    settings->polar.Recalc(false);
    units.SetMetricUnits();
    // These globals point at objects the fixture owns, so they are set before anything is drawn
    // and TearDown clears them before the objects go.
    g_settings = settings.get();
    g_activeUnits = &units;
    MakeWaypointSymbolStrips();
    ASSERT_TRUE(canvas.Create(kWaypointLayerSide, kWaypointLayerSide));
    canvas.FillRect(plat::RECT{0, 0, kWaypointLayerSide, kWaypointLayerSide}, kWaypointLayerWhite);
    projection.SetView(kWaypointLayerSide / 2, kWaypointLayerSide / 2, kWaypointLayerLon * geo::kDegToRad, kWaypointLayerLat * geo::kDegToRad, 20000, kWaypointLayerSide);
    labels.Reset(plat::RECT{0, 0, kWaypointLayerSide, kWaypointLayerSide});
    double box[4];
    GetWorldBounds(projection, box, plat::RECT{0, 0, kWaypointLayerSide, kWaypointLayerSide});
    area = SWpArea{box[0], box[1], box[2], box[3]};
  }
  void TearDown() override {
    FreeWaypointSymbolStrips();
    g_activeUnits = nullptr;
    g_settings = nullptr;
    ScreenItemsTest::TearDown();
  }

  // A point dx, dy metres east and north of the view's centre.
  CWpItem* Add(const wchar_t* name, double east, double north, int32_t style, double elevation) {
    // A degree of longitude shrinks with the cosine of the latitude: at -36 it is about 90060 m,
    // so 6000 m east is 0.0666 degrees while 6000 m north is 0.0539.
    const double lat = kWaypointLayerLat + north / kMetresPerDegree;
    const double lon = kWaypointLayerLon + east / (kMetresPerDegree * std::cos(kWaypointLayerLat * geo::kDegToRad));
    CWpItem* p = wptest::MakeWp(name, lat, lon, style, elevation);
    // The container has to hold this very object, because tests turn the runway through the
    // returned pointer after adding it and expect the next draw to show it.
    wptest::AddWp(container, p);
    return p;
  }
  void Draw(const CTargetDataBase& target = CTargetDataBase()) {
    // The preparation gets the points, area, page and target but no fix, so the fix is put in by
    // hand before the layer is drawn. A default-made target stands for no navigation target.
    CWpEnumMid points(&container);
    SWpDrawing drawing;
    PrepareWaypointDrawing(drawing, points, area, &Page(), target);
    drawing.fix = &fix;
    DrawWaypointLayer(drawing, points, canvas, area, projection, labels);
  }
  plat::POINT ScreenOf(const CWpItem& p) const {
    int32_t x = 0, y = 0;
    projection.WorldToScreen(p.longitude, p.latitude, &x, &y);
    return plat::POINT{x, y};
  }
  // Pixels of a kind right of the point (its label), above or below its line.
  int LabelPixels(const CWpItem& p, bool above, const Pixel& kind, int from = 8, int to = 110) {
    // Above covers the 14 rows over the point's line, below the 14 rows under it, and the line
    // itself belongs to neither. Columns start 8 pixels to the right to leave out the picture: a
    // point at x = 72 is scanned from 80 to 181. Ink of another point inside this window would be
    // counted too.
    const plat::POINT at = ScreenOf(p);
    int count = 0;
    for (int y = above ? at.y - 14 : at.y + 1; y < (above ? at.y : at.y + 15); ++y)
      for (int x = at.x + from; x < std::min(kWaypointLayerSide, at.x + to); ++x)
        if (y >= 0 && y < kWaypointLayerSide && kind(mvtest::PixelAt(canvas, x, y))) ++count;
    return count;
  }
  // In line1 and line2, 0 leaves the line out, 1 writes the name and 3 the elevation. zoom is the
  // widest view in metres that still gets labels; its default lies far beyond the 20 km shown
  // here.
  void SetRow(int32_t style, int32_t line1, int32_t line2, bool box1, bool box2, bool join, double zoom = 1e6) {
    Page().waypointLabels[style] = WaypointLabels{zoom, 0, line1, line2, box1, box2, join};
  }

  CUnitConverter units;
  CCanvas canvas;
  CMapProjection projection;
  CLabelGrid labels;
  SWpArea area;
  CWpContainerBase container;
  CGpsFix fix = wptest::FixAt(kWaypointLayerLat, kWaypointLayerLon, 1200.0, 46000.5);
};

TEST_F(WaypointLayer, TheBoxOfALineTellsTheReach) {
  settings->polar.mc = 4.0;
  settings->polar.Recalc(false);
  // The glide's height losses over 6 km at the MacCready speed and at best glide.
  CWpItem probe;
  probe.latitude = kWaypointLayerLat * geo::kDegToRad;
  probe.longitude = (kWaypointLayerLon + 6000 / (kMetresPerDegree * std::cos(kWaypointLayerLat * geo::kDegToRad))) * geo::kDegToRad;
  probe.elevation = 0;
  probe.UpdateFromFix(fix);
  // With the probe's elevation at 0, the arrival altitude is what remains of the 1200 m, so the
  // difference is the height lost on the way.
  const double atMc = 1200 - probe.arrivalAltitude, atBest = 1200 - probe.arrivalAltitudeBestGlide;
  // The gap keeps the middle elevation used for BEST more than 20 m away from both limits.
  ASSERT_GT(atMc, atBest + 40);
  SetRow(kStyleGliderSite, 1, 3, true, true, false);
  // Take losses of 300 m at the MacCready speed and 200 m at best glide. REACH stands at 880 m and
  // is cleared by 20 m. BEST at 950 m is missed with the 900 m left at the MacCready speed but
  // made with the 1000 m left at best glide. BELOW at 1020 m is missed either way.
  CWpItem* reached = Add(L"REACH", 6000, 6000 * 0 + 0, kStyleGliderSite, 1200 - atMc - 20);
  CWpItem* bestGlide = Add(L"BEST", 0, 6000, kStyleGliderSite, 1200 - (atMc + atBest) / 2);
  CWpItem* below = Add(L"BELOW", 0, -6000, kStyleGliderSite, 1200 - atBest + 20);
  Draw();
  EXPECT_GT(LabelPixels(*reached, true, BoxGreen), 30) << "reached at the MacCready value";
  EXPECT_GT(LabelPixels(*reached, false, BoxGreen), 30) << "one box for both lines";
  EXPECT_EQ(LabelPixels(*reached, true, BoxOrange), 0);
  EXPECT_GT(LabelPixels(*bestGlide, true, BoxOrange), 30) << "only at best glide";
  EXPECT_EQ(LabelPixels(*bestGlide, true, BoxGreen), 0);
  EXPECT_EQ(LabelPixels(*below, true, BoxGreen) + LabelPixels(*below, true, BoxOrange), 0) << "out of reach: no box";
  EXPECT_GT(LabelPixels(*below, true, WaypointLayerDark), 10) << "but its name";
}

TEST_F(WaypointLayer, TheRowChoosesTheLines) {
  struct Case {
    const char* what;
    int32_t line1, line2;
    bool join;
    bool textAbove, textBelow;
  } cases[] = {
      {"name above, elevation below", 1, 3, false, true, true},
      {"joined on one line", 1, 3, true, true, false},
      {"a second line equal to the first is dropped", 1, 1, false, true, false},
      {"no first line", 0, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs an empty container, a white canvas and a reset label grid, since whatever
    // the case before left would spoil the counts.
    container.RemoveAll();
    canvas.FillRect(plat::RECT{0, 0, kWaypointLayerSide, kWaypointLayerSide}, kWaypointLayerWhite);
    labels.Reset(plat::RECT{0, 0, kWaypointLayerSide, kWaypointLayerSide});
    SetRow(kStyleWaypoint, c.line1, c.line2, false, false, c.join);
    CWpItem* p = Add(L"HILL", -4000, 0, kStyleWaypoint, 650);
    Draw();
    EXPECT_EQ(LabelPixels(*p, true, WaypointLayerDark) > 10, c.textAbove);
    EXPECT_EQ(LabelPixels(*p, false, WaypointLayerDark) > 10, c.textBelow);
  }
}

TEST_F(WaypointLayer, AboveTheRowsScaleOnlyThePictureShows) {
  SetRow(kStyleWaypoint, 1, 0, false, false, false, 10000);  // the view spans 20 km
  CWpItem* p = Add(L"HILL", -4000, 0, kStyleWaypoint, 650);
  Draw();
  EXPECT_EQ(LabelPixels(*p, true, WaypointLayerDark), 0);
  const plat::POINT at = ScreenOf(*p);
  EXPECT_TRUE(WaypointLayerDark(mvtest::PixelAt(canvas, at.x, at.y - ScaleMin(3)))) << "the waypoint's ring";
  // The navigation target keeps its label at any scale.
  CTargetDataBase target;
  // The target is matched to the point by the name and position copied here. The canvas is not
  // wiped before the second draw; the first count was 0, so dark pixels found afterwards come from
  // this draw.
  target.kind = kTargetWaypoint;
  target.name = L"HILL";
  target.longitude = p->longitude;
  target.latitude = p->latitude;
  Draw(target);
  EXPECT_GT(LabelPixels(*p, true, WaypointLayerDark), 10);
}

TEST_F(WaypointLayer, TooManyPointsAreSquaresButTheTarget) {
  // Four points against a limit of 4 already count as too many, and the second half shows that
  // three do not: squares begin when the number in view reaches the limit.
  Page().waypointMaxVisible = 4;
  SetRow(kStyleWaypoint, 1, 0, false, false, false);
  CWpItem* pts[4];
  // On the screen the columns lie near x = 36 and 156, the rows near y = 192 and 84. A scan of the
  // left column ends at x = 145, so the target's name is not counted for its neighbour in the same
  // row.
  const double east[4] = {-7000, -7000, 3000, 3000}, north[4] = {-6000, 3000, -6000, 3000};
  for (int i = 0; i < 4; ++i) pts[i] = Add(L"PT", east[i], north[i], kStyleWaypoint, 100);
  CTargetDataBase target;
  target.kind = kTargetWaypoint;
  // The four points share one name, so the name alone cannot pick out the target; the position
  // taken from pts[3] has to.
  target.name = L"PT";
  target.longitude = pts[3]->longitude;
  target.latitude = pts[3]->latitude;
  Draw(target);
  for (int i = 0; i < 3; ++i) {
    const plat::POINT at = ScreenOf(*pts[i]);
    EXPECT_TRUE(SquareBlue(mvtest::PixelAt(canvas, at.x, at.y))) << i;
    EXPECT_EQ(LabelPixels(*pts[i], true, WaypointLayerDark), 0) << i;
  }
  EXPECT_FALSE(SquareBlue(mvtest::PixelAt(canvas, ScreenOf(*pts[3]).x, ScreenOf(*pts[3]).y)));
  EXPECT_GT(LabelPixels(*pts[3], true, WaypointLayerDark), 10) << "the target with its picture and name";

  // One point fewer than the limit: all with their labels.
  container.RemoveAll();
  canvas.FillRect(plat::RECT{0, 0, kWaypointLayerSide, kWaypointLayerSide}, kWaypointLayerWhite);
  labels.Reset(plat::RECT{0, 0, kWaypointLayerSide, kWaypointLayerSide});
  for (int i = 0; i < 3; ++i) pts[i] = Add(L"PT", east[i], north[i], kStyleWaypoint, 100);
  Draw();
  for (int i = 0; i < 3; ++i) EXPECT_GT(LabelPixels(*pts[i], true, WaypointLayerDark), 10) << i;
}

// The points lie 300 m apart, about 4 pixels, so their labels claim the same place. With the
// switch on, the airfield keeps its label and the waypoint loses its own; with it off, both are
// drawn.
TEST_F(WaypointLayer, AirfieldsComeFirstAndDeclutteringDropsAnOverlappingWaypointLabel) {
  SetRow(kStyleWaypoint, 1, 0, false, false, false);
  SetRow(kStyleSolidAirfield, 1, 0, false, false, false);
  for (bool declutter : {true, false}) {
    SCOPED_TRACE(declutter ? "decluttered" : "every label");
    container.RemoveAll();
    canvas.FillRect(plat::RECT{0, 0, kWaypointLayerSide, kWaypointLayerSide}, kWaypointLayerWhite);
    labels.Reset(plat::RECT{0, 0, kWaypointLayerSide, kWaypointLayerSide});
    Page().declutterNonlandables = declutter;
    // The waypoint comes first in the container, so without the airfields'
    // pass first it would take the place.
    CWpItem* plain = Add(L"WWWWWWWW", -6000, -300, kStyleWaypoint, 100);
    CWpItem* field = Add(L"F", -6000, 0, kStyleSolidAirfield, 100);
    Draw();
    EXPECT_GT(LabelPixels(*field, true, WaypointLayerDark, 8, 20), 5) << "the airfield's label";
    // The airfield's single letter ends before column 30, so dark pixels from there on belong to
    // the long name.
    EXPECT_EQ(LabelPixels(*plain, true, WaypointLayerDark, 30, 110) > 10, !declutter);
  }
}

TEST_F(WaypointLayer, TheAirfieldsPictureTurnsWithItsRunway) {
  SetRow(kStyleSolidAirfield, 0, 0, false, false, false);
  CWpItem* northSouth = Add(L"NS", -5000, 0, kStyleSolidAirfield, 100);
  CWpItem* eastWest = Add(L"EW", 5000, 0, kStyleSolidAirfield, 100);
  northSouth->SetRunwayDirection(0);
  eastWest->SetRunwayDirection(90 * geo::kDegToRad);
  Draw();
  const int r = ScaleMin(5) + 1;  // the bar reaches past the disc's rim
  const plat::POINT a = ScreenOf(*northSouth), b = ScreenOf(*eastWest);
  // The points fall near x = 60 and 180. Just past the rim a pixel is dark along the runway and
  // not across it: above the first disc, to the right of the second.
  EXPECT_TRUE(WaypointLayerDark(mvtest::PixelAt(canvas, a.x, a.y - r)));
  EXPECT_FALSE(WaypointLayerDark(mvtest::PixelAt(canvas, a.x + r, a.y)));
  EXPECT_TRUE(WaypointLayerDark(mvtest::PixelAt(canvas, b.x + r, b.y)));
  EXPECT_FALSE(WaypointLayerDark(mvtest::PixelAt(canvas, b.x, b.y - r)));
  // The disc's fill; outside the picture the map shows through.
  EXPECT_TRUE(mvtest::NearColour(mvtest::PixelAt(canvas, a.x + 2, a.y + 2), 0xFF00FF));
  EXPECT_EQ(mvtest::PixelAt(canvas, a.x + r + 2, a.y + r + 2), kWaypointLayerWhite);
}

// The map puts down the strip's own pixels: whatever the strip holds is what
// the point shows, the frame chosen by the runway, the key colour see-through.
TEST_F(WaypointLayer, ThePictureComesFromTheStylesIconStrip) {
  constexpr int kWaypointStripSquare = 9;
  constexpr plat::COLORREF kWaypointFrameNorth = 0x0000FF, kWaypointFrameEast = 0xFF0000;
  CIconStrip strip;
  // The two frames lie side by side, filled with the key colour. A rectangle's right and bottom
  // ends are exclusive, so 2 to 7 paints pixels 2 to 6: a 5 by 5 square around pixel 4, with a
  // margin of 2. In the second frame it starts at 9 + 2 = 11.
  ASSERT_TRUE(strip.MakeBlank(kWaypointStripSquare, 2, kWaypointStripKey));
  strip.FillRect(plat::RECT{2, 2, 7, 7}, kWaypointFrameNorth);
  strip.FillRect(plat::RECT{kWaypointStripSquare + 2, 2, kWaypointStripSquare + 7, 7}, kWaypointFrameEast);
  SetWaypointSymbolStrip(kStyleSolidAirfield, WaypointSymbolStrip{&strip, strip.GetWidth(), strip.GetHeight()});
  SetRow(kStyleSolidAirfield, 0, 0, false, false, false);
  CWpItem* northSouth = Add(L"NS", -5000, 0, kStyleSolidAirfield, 100);
  CWpItem* eastWest = Add(L"EW", 5000, 0, kStyleSolidAirfield, 100);
  northSouth->SetRunwayDirection(0);
  eastWest->SetRunwayDirection(90 * geo::kDegToRad);
  Draw();
  struct Case {
    const CWpItem* point;
    plat::COLORREF frame;
  } const cases[] = {{northSouth, kWaypointFrameNorth}, {eastWest, kWaypointFrameEast}};
  for (const Case& c : cases) {
    const plat::POINT at = ScreenOf(*c.point);
    SCOPED_TRACE(testing::Message() << "point at " << at.x << "," << at.y);
    // Pixel 4 of the frame lands on the point, so both diagonals from -2 to 2 cross the painted
    // square from corner to corner. Together with the margin checked at 3 and 4, this catches a
    // frame put down one pixel off.
    for (int d = -2; d <= 2; ++d) {
      EXPECT_EQ(mvtest::PixelAt(canvas, at.x + d, at.y + d), c.frame);
      EXPECT_EQ(mvtest::PixelAt(canvas, at.x - d, at.y + d), c.frame);
    }
    for (const int d : {-4, -3, 3, 4}) {
      EXPECT_EQ(mvtest::PixelAt(canvas, at.x + d, at.y), kWaypointLayerWhite) << "the map through the key colour";
      EXPECT_EQ(mvtest::PixelAt(canvas, at.x, at.y + d), kWaypointLayerWhite);
    }
  }
}

}  // namespace
