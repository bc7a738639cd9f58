// The map view's background from a real "Map" thread, stepped on the test's
// own thread: nothing before the first buffer, then the buffer copied with the
// view's rotation, and the program's waypoints carried with each buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "config/mappage/MapPage.h"
#include "mapscreen/view/ThreadBackground.h"
#include "mapscreen/view/WaypointSelection.h"
#include "render/canvas/DibCanvas.h"
#include "render/mapthread/MapThread.h"
#include "render/projection/Projection.h"
#include "tests/render/support/canvas_pixels.h"
#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpEnumMid.h"

namespace {

// Factor from degrees to radians, the unit in which the centre's longitude and latitude are held
// below.
constexpr double kThreadBackgroundDeg = M_PI / 180;
constexpr int kThreadBackgroundSide = 240;
const double kThreadBackgroundLon = 146.3 * kThreadBackgroundDeg, kThreadBackgroundLat = -36.0 * kThreadBackgroundDeg;

// A marker 2 km east of the view's centre in every buffer.
class MarkerLayer : public IMapAirspaceLayer {
 public:
  int DrawAirspaces(CCanvas& canvas, const CProjection& projection, const CMapPage&, const GeoRect&, int,
                    std::vector<CMapLabel>&) override {
    int32_t x = 0, y = 0;
    // The offset in metres becomes radians of longitude: divided by the earth's radius, and by the
    // cosine of the latitude because meridians draw together away from the equator.
    projection.WorldToScreen(kThreadBackgroundLon + 2000 / 6371000.0 / std::cos(kThreadBackgroundLat), kThreadBackgroundLat, &x, &y);
    canvas.FillRect(plat::RECT{x - 6, y - 6, x + 6, y + 6}, 0x0000FF);
    return -1;
  }
};

// A COLORREF keeps red in its low byte, then green, then blue. The thresholds leave room for a
// shade that is not pure 0x0000FF.
bool Red(plat::COLORREF c) { return (c & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60 && ((c >> 16) & 0xFF) < 60; }

// The background holds a reference to the thread, so the thread must stay declared before it:
// members are built in this order and destroyed in reverse.
class ThreadBackground : public ::testing::Test {
 protected:
  void SetUp() override {
    page.SetMapPaintDefaults();
    // With the map off and airspace on, the marker stands on a plain white picture.
    page.showMap = false;
    page.showAirspace = true;
    SetMapAirspaceLayer(&marker);
    ASSERT_EQ(canvas.Resize(kThreadBackgroundSide, kThreadBackgroundSide, false), 1);
  }
  // Both hooks outlive a single test, so they are cleared here, before the marker member is
  // destroyed.
  void TearDown() override {
    SetMapAirspaceLayer(nullptr);
    SetMapWaypointSelector(nullptr);
  }
  CMapPage page;
  MarkerLayer marker;
  CMapThread thread;
  CMapThreadBackground background{thread};
  CDibCanvas canvas;
};

TEST_F(ThreadBackground, TheReadyBufferIsCopiedTurnedAsTheViewIsAndNoneBeforeIt) {
  CRotatedProjection view;
  // Track up towards the east: the marker east of the centre stands above it.
  view.SetView(kThreadBackgroundSide / 2, kThreadBackgroundSide / 2, kThreadBackgroundLon, kThreadBackgroundLat, 20000, kThreadBackgroundSide, M_PI / 2);
  const plat::RECT rect{0, 0, kThreadBackgroundSide, kThreadBackgroundSide};
  // Green is neither the buffer's white nor the marker's red, so an untouched canvas can be told
  // from a copied one.
  canvas.FillRect(rect, 0x00FF00);
  // Although it returns -1, this call is needed: it is where the view and page are handed over for
  // the next step to draw.
  EXPECT_EQ(background.GetBackground(canvas, view, rect, page, false, false), -1);
  EXPECT_EQ(mvtest::PixelAt(canvas, kThreadBackgroundSide / 2, kThreadBackgroundSide / 2), 0x00FF00u) << "nothing copied before a buffer is ready";

  thread.Step();
  const double before = view.GetMetresPerPixel();
  EXPECT_EQ(background.GetBackground(canvas, view, rect, page, false, false), 0);
  EXPECT_EQ(view.GetMetresPerPixel(), before) << "the view's own projection is left alone";
  int32_t x = 0, y = 0;
  view.WorldToScreen(kThreadBackgroundLon + 2000 / 6371000.0 / std::cos(kThreadBackgroundLat), kThreadBackgroundLat, &x, &y);
  // 20000 m over 240 pixels puts 2000 m at 24 pixels, so y is about 96, under the limit of 100.
  EXPECT_LT(y, kThreadBackgroundSide / 2 - 20);
  EXPECT_TRUE(Red(mvtest::PixelAt(canvas, x, y))) << x << "," << y;
  // The same distance to the right of the centre, about (144, 120), is where an unturned copy
  // would show the marker.
  EXPECT_FALSE(Red(mvtest::PixelAt(canvas, kThreadBackgroundSide / 2 + (kThreadBackgroundSide / 2 - y), kThreadBackgroundSide / 2))) << "not where north-up puts it";
  EXPECT_EQ(mvtest::PixelAt(canvas, kThreadBackgroundSide / 2, kThreadBackgroundSide / 2), 0xFFFFFFu);
}

TEST_F(ThreadBackground, EachBufferCarriesTheWaypointsInItsArea) {
  CWpContainerBase points;
  wptest::AddWp(points, wptest::MakeWp(L"NEAR", -36.0, 146.31));
  // One degree of longitude is some 90 km here, far beyond the 10 km from centre to edge; NEAR is
  // about 0.9 km away.
  wptest::AddWp(points, wptest::MakeWp(L"FAR", -36.0, 147.3));
  CMapWaypointSelector selector(&points);
  SetMapWaypointSelector(&selector);
  CRotatedProjection view;
  view.SetView(kThreadBackgroundSide / 2, kThreadBackgroundSide / 2, kThreadBackgroundLon, kThreadBackgroundLat, 20000, kThreadBackgroundSide, 0);
  ASSERT_EQ(background.GetBackground(canvas, view, plat::RECT{0, 0, kThreadBackgroundSide, kThreadBackgroundSide}, page, false, false), -1);
  thread.Step();
  // Stays -1 if the buffer carries no selection, which sets that failure apart from an empty
  // selection.
  int count = -1;
  std::wstring name;
  thread.WithLayer(0, [&](const CMapLayerBuffer& buffer) {
    const auto* selection = dynamic_cast<const CMapWaypoints*>(buffer.waypoints.get());
    if (!selection || !selection->Points()) return;
    count = selection->Points()->GetCount();
    if (CWpItem* item = selection->Points()->GetItem(0, ITF_LOCK_SHARED)) {
      // The name is copied while the shared lock is held; the item is then unlocked before its
      // reference is released.
      name = item->GetName();
      item->Unlock(ITF_LOCK_SHARED);
      item->Release();
    }
  });
  EXPECT_EQ(count, 1);
  EXPECT_EQ(name, L"NEAR");
}

}  // namespace
