// The buffer's waypoints over the map: a symbol at each point in the view,
// its name and the height it would be reached at, the colour telling above or
// below; points outside the view are neither drawn nor recomputed.
#include <gtest/gtest.h>

#include <cmath>

#include "core/geo/UnitConverter.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/view/WaypointLayer.h"
#include "render/canvas/Canvas.h"
#include "render/labels/LabelGrid.h"
#include "render/projection/Projection.h"
#include "tests/mapscreen/support/screen_fixture.h"
#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/container/WpEnumMid.h"

namespace {

constexpr int kSide = 240;
constexpr plat::COLORREF kWhite = 0xFFFFFF;

class WaypointLayer : public mvtest::ScreenItemsTest {
 protected:
  void SetUp() override {
    ScreenItemsTest::SetUp();
    settings->polar.mc = 1.0;
    settings->polar.Recalc(false);
    units.SetMetricUnits();
    g_settings = settings.get();
    g_activeUnits = &units;
    ASSERT_TRUE(canvas.Create(kSide, kSide));
    canvas.FillRect(plat::RECT{0, 0, kSide, kSide}, kWhite);
    projection.SetView(kSide / 2, kSide / 2, 146.3 * geo::kDegToRad, -36.0 * geo::kDegToRad, 20000, kSide);
    labels.Reset(plat::RECT{0, 0, kSide, kSide});
  }
  void TearDown() override {
    g_activeUnits = nullptr;
    g_settings = nullptr;
    ScreenItemsTest::TearDown();
  }
  CWpItem* Point(int index) { return static_cast<CWpItem*>(container.GetAt(index, ITF_LOCK_SHARED, 0)); }
  // Label pixels of the colour right of the point's symbol.
  int LabelPixels(const CWpItem& point, bool (*colour)(plat::COLORREF)) {
    int32_t x = 0, y = 0;
    projection.WorldToScreen(point.longitude, point.latitude, &x, &y);
    int count = 0;
    for (int py = y - 8; py <= y + 8; ++py)
      for (int px = x + 6; px < std::min(kSide, x + 120); ++px) count += colour(mvtest::PixelAt(canvas, px, py)) ? 1 : 0;
    return count;
  }

  CUnitConverter units;
  CCanvas canvas;
  CMapProjection projection;
  CLabelGrid labels;
  CWpContainerBase container;
};

bool Green(plat::COLORREF c) { return ((c >> 8) & 0xFF) > 90 && (c & 0xFF) < 60 && ((c >> 16) & 0xFF) < 60; }
bool Red(plat::COLORREF c) { return (c & 0xFF) > 150 && ((c >> 8) & 0xFF) < 60 && ((c >> 16) & 0xFF) < 60; }

TEST_F(WaypointLayer, PointsInTheViewShowTheirArrivalHeightAboveOrBelow) {
  // A field 5 km south at 100 m, a hill 5 km north at 2500 m, a point 50 km away.
  wptest::AddWp(container, wptest::MakeWp(L"FIELD", -36.0 - 5000 / 111320.0, 146.3, kStyleGliderSite, 100));
  wptest::AddWp(container, wptest::MakeWp(L"HILL", -36.0 + 5000 / 111320.0, 146.3, kStyleWaypoint, 2500));
  wptest::AddWp(container, wptest::MakeWp(L"FAR", -36.0, 146.9, kStyleWaypoint, 100));
  CWpEnumMid points(&container);
  const CGpsFix fix = wptest::FixAt(-36.0, 146.3, 1200.0, 46000.5);
  DrawWaypointLayer(canvas, projection, plat::RECT{0, 0, kSide, kSide}, Page(), points, fix, labels);

  CWpItem* field = Point(0);
  CWpItem* hill = Point(1);
  CWpItem* far = Point(2);
  EXPECT_GT(field->arrivalAltitude, 0);
  EXPECT_LT(hill->arrivalAltitude, 0);
  EXPECT_EQ(far->distance, CWpItem::kUnset) << "out of the view: not recomputed";
  EXPECT_GT(LabelPixels(*field, Green), 10) << "reached above the field: green";
  EXPECT_GT(LabelPixels(*hill, Red), 10) << "below the hill: red";
  // The landable field's symbol is filled, the turn point's is a ring.
  int32_t x = 0, y = 0;
  projection.WorldToScreen(field->longitude, field->latitude, &x, &y);
  EXPECT_TRUE(mvtest::NearColour(mvtest::PixelAt(canvas, x, y), 0xFF00FF));
  projection.WorldToScreen(hill->longitude, hill->latitude, &x, &y);
  EXPECT_EQ(mvtest::PixelAt(canvas, x, y), kWhite);
  EXPECT_NE(mvtest::PixelAt(canvas, x + 4, y), kWhite);
  for (CWpItem* p : {field, hill, far}) {
    p->Unlock(ITF_LOCK_SHARED);
    p->Release();
  }
}

}  // namespace
