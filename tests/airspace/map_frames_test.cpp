/*
 * Flies four moments of a sample flight over a real map view at three screen sizes, saving each
 * frame as a picture and probing its pixels. Each fix goes to the trace, then through the warning
 * pass, then to the view, whose back buffer is examined after the window messages have been
 * handled. Settings, background, queue and warned layer are reached through globals, so the
 * fixture installs them before a test and withdraws them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "airspace/draw/WarnedLayer.h"
#include "airspace/warning/WarningStep.h"
#include "config/items/MapSym.h"
#include "flight/trace/FlightTrace.h"
#include "mapscreen/view/PlainBackground.h"
#include "tests/airspace/support/map_scene.h"
#include "tests/airspace/support/warning_fixture.h"
#include "tests/mapscreen/support/frame_png.h"
#include "tests/mapscreen/support/view_fixture.h"
#include "tests/support/test_paths.h"

using namespace mvscene;
using mvtest::PixelAt;

namespace {

struct Moment {
  const char* name;
  // All in radians, the track clockwise from north.
  double lon, lat, track;
  bool circling;
  bool taskLine;  // the course line passes the aircraft
  bool airspace;  // the airspace beside the leg is warned
};

// The sample flight on the moving map at three screen sizes: pictures in
// the build tree, and pixels where the glider's track line, the course line
// and the warned airspace must be.
class MapFrames : public mvtest::WarningPassTest {
 protected:
  void SetUp() override {
    WarningPassTest::SetUp();
    SetScreenItemFactory(MapScreenItemFactory());
    settings = std::make_unique<CSettings>(false);
    g_settings = settings.get();
    CMapPage& page = settings->GetPage(0);
    page.showTask = page.showCurTrk = page.showTarget = page.fltTrack = true;
    page.fltLen = 1800;
    page.screenDist = 30000;
    SetMapBackground(&background);
    SetNotifyQueue(&queue);
    BuildTask(GetActiveTask());
    // The leg's moment passes 300 m from the corner of a square 6 km wide.
    Along(kCorowa, kYerong, 0.47, 0, legLon, legLat);
    double lon = 0, lat = 0;
    // The last argument shifts the point sideways from the leg. Half the diagonal of a 6 km square
    // is about 4243 m, so a centre 4550 m away leaves roughly 300 m to the nearest corner.
    Along(kCorowa, kYerong, 0.47, 4550, lon, lat);
    warned = AddRestricted(*db, lon, lat, 6000);
    pass = std::make_unique<CAirspaceWarningStep>(*db);
    layer = std::make_unique<CWarnedAirspaceLayer>(*pass);
    SetWarnedAirspaceLayer(layer.get());
    folder = mvtest::BinaryDir() + "/mapscreen-frames";
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // The globals hold plain pointers to members of this fixture, so each is cleared before its
    // object is destroyed. The layer goes before the pass because it was built on a reference to
    // it.
    SetWarnedAirspaceLayer(nullptr);
    SetNotifyQueue(nullptr);
    SetMapBackground(nullptr);
    GetActiveTask().Clear();
    GetFlightTrace().ClearFrom(0, false);
    layer.reset();
    pass.reset();
    g_settings = nullptr;
    settings.reset();
    SetScreenItemFactory(nullptr);
    WarningPassTest::TearDown();
  }

  std::unique_ptr<CSettings> settings;
  CPlainBackground background;
  // Borrowed: the fixture never releases it.
  CAirspaceItem* warned = nullptr;
  std::unique_ptr<CAirspaceWarningStep> pass;
  std::unique_ptr<CWarnedAirspaceLayer> layer;
  std::string folder;
  double legLon = 0, legLat = 0;
};

// True when a pixel of the colour (within tolerance a channel: lines are
// smoothed) lies within radius of the point.
bool ColourNear(const CCanvas& canvas, plat::POINT p, plat::COLORREF colour, int radius, int width, int height,
                int tolerance) {
  for (int y = p.y - radius; y <= p.y + radius; ++y) {
    for (int x = p.x - radius; x <= p.x + radius; ++x) {
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      const plat::COLORREF c = PixelAt(canvas, x, y);
      bool near = true;
      // Compares the three 8-bit channels one by one, and all of them must be within the
      // tolerance.
      for (int shift = 0; shift < 24; shift += 8)
        near = near && std::abs(int((c >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) <= tolerance;
      if (near) return true;
    }
  }
  return false;
}

TEST_F(MapFrames, TheSampleFlightAtThreeScreenSizes) {
  const double leg1 = Course(kCorowa, kYerong);
  double thermalLon = 0, thermalLat = 0, finishLon = 0, finishLat = 0;
  Along(kCorowa, kYerong, 0.15, 0, thermalLon, thermalLat);
  Along(kJerildad, kCorowa, 0.97, 0, finishLon, finishLat);
  // Where both lines are tested, the track is 0.35 rad, about 20 degrees, off the course, which
  // keeps the track line and the course line on different pixels.
  const Moment moments[] = {
      {"takeoff", kCorowa.lon, kCorowa.lat, leg1 + 0.35, false, true, false},
      {"thermal", thermalLon, thermalLat, 4.0, true, false, false},
      {"leg", legLon, legLat, leg1 - 0.35, false, true, true},
      {"finish", finishLon, finishLat, Course(kJerildad, kCorowa), false, false, false},
  };
  const struct {
    int width, height;
  } sizes[] = {{240, 320}, {480, 272}, {800, 480}};
  CMapPage& page = settings->GetPage(0);
  for (const auto& size : sizes) {
    const plat::HWND host = mvtest::MakeHostWindow(size.width, size.height);
    auto view = std::make_unique<CMapView>();
    ASSERT_TRUE(view->CreateView(host, {0, 0, size.width, size.height}));
    GetFlightTrace().ClearFrom(0, false);  // each size flies the flight anew
    double time = kNoon;
    for (const Moment& m : moments) {
      // The time advances by a minute before each fix, so the first is at 12:01. It starts again
      // from noon for each screen size.
      const CGpsFix fix = Fix(m.lon, m.lat, time += 60.0 / 86400, m.track, 1500, m.circling);
      GetFlightTrace().AddFix(fix, false, true);
      queue.RemoveAll();
      SyncClockToFix(fix.time, plat::GetTickCount());
      pass->OnFix(fix);
      // The warning is worked out before the view receives the fix, so the frame drawn for that
      // fix can already show the area.
      pass->Step(context);
      view->GetTarget().longitude = kJerildad.lon;
      view->GetTarget().latitude = kJerildad.lat;
      view->OnFix(fix);
      mvtest::Pump();
      const CCanvas& frame = view->GetBackBuffer();
      const std::string picture = folder + "/" + m.name + "-" + std::to_string(size.width) + "x" +
                                  std::to_string(size.height) + ".png";
      EXPECT_TRUE(mvtest::SaveCanvasPng(frame, size.width, size.height, picture));
      const std::string where = picture;

      // The glider: its track line leaves the aircraft's place on the screen.
      int32_t ax = 0, ay = 0;
      view->GetProjection().WorldToScreen(m.lon, m.lat, &ax, &ay);
      // Twelve pixels along the track on a north-up map. Screen y grows downwards, hence the
      // minus: a track of 4.0 gives 9 pixels left and 8 down.
      const plat::POINT ahead{ax + static_cast<int>(std::lround(12 * std::sin(m.track))),
                              ay - static_cast<int>(std::lround(12 * std::cos(m.track)))};
      EXPECT_TRUE(ColourNear(frame, ahead, page.flightPens[kCurTrkColor].GetPenColor(), 1, size.width, size.height,
                             8))
          << where;
      if (m.taskLine) {
        double lon = 0, lat = 0;
        // A point 1500 m along the first leg from the aircraft. The wider tolerance of 64 allows
        // for a thin smoothed line blending into the background.
        Destination(lon, lat, m.lon, m.lat, 1500, leg1);
        int32_t x = 0, y = 0;
        view->GetProjection().WorldToScreen(lon, lat, &x, &y);
        EXPECT_TRUE(ColourNear(frame, {x, y}, page.taskPens[kTaskColor].GetPenColor(), 2, size.width, size.height, 64))
            << "course line in " << where;
      }
      // A negative pause means the area is being warned. Checking every moment also proves that
      // the warning ends by the finish, so the next size starts without it.
      EXPECT_EQ(warned->warningPause < 0, m.airspace) << where;
      if (m.airspace) {
        // The warned area is drawn: its outline crosses the screen between the aircraft and its centre.
        int32_t cx = 0, cy = 0;
        view->GetProjection().WorldToScreen(warned->box.west / 2 + warned->box.east / 2,
                                            warned->box.north / 2 + warned->box.south / 2, &cx, &cy);
        int changed = 0;
        // Takes 21 samples from the aircraft to the centre of the box and counts those that are
        // not white. Samples off the screen do not count, so more than 5 must be both visible and
        // drawn on.
        for (int i = 0; i <= 20; ++i) {
          const int x = ax + (cx - ax) * i / 20, y = ay + (cy - ay) * i / 20;
          if (x >= 0 && y >= 0 && x < size.width && y < size.height && PixelAt(frame, x, y) != 0xFFFFFF) ++changed;
        }
        EXPECT_GT(changed, 5) << "warned airspace in " << where;
        EXPECT_TRUE(page.FindSym(18)->visible) << "its notice in " << where;
      }
    }
    // The view goes before the host window it was created in, and the messages left by both are
    // handled before the next size.
    view.reset();
    plat::DestroyWindow(host);
    mvtest::Pump();
  }
}

}  // namespace
