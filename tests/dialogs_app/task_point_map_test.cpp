// The task point dialog's small map of the task: it lies whole on the dialog
// at every screen size, beside the fields and steps, and shows the zone of
// the point the dialog shows, also after ">>" moved the dialog to the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/geo/Geodesy.h"
#include "dialogs/app/task/TaskPointDlg.h"
#include "mapscreen/minimap/TaskMapCtrl.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/dialogs_app/support/waypoint_screen.h"
#include "tests/platform/support/screen_check.h"
#include "tests/support/test_paths.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"

using namespace plat;

namespace {

constexpr double kLon = 0.14, kLat = 0.82;

class TaskPointMap : public mvtest::WaypointScreenTest {
 protected:
  void SetUp() override {
    WaypointScreenTest::SetUp();
    CActiveTask& task = GetActiveTask();
    task.RemoveAll();
    for (int i = 0; i < 3; ++i) Add(i * 20000.0);
    task.UpdateStatistics();
  }
  void TearDown() override {
    GetActiveTask().RemoveAll();
    GetActiveTask().areaPointShown = -1;
    WaypointScreenTest::TearDown();
  }
  void Add(double east) {
    CTaskRunPoint* p = CTaskRunPoint::Alloc();
    p->name = L"P" + std::to_wstring(GetActiveTask().GetCount());
    Destination(p->longitude, p->latitude, kLon, kLat, east, geo::kPi / 2);
    p->zone.latitude = p->latitude;
    p->zone.longitude = p->longitude;
    p->zone.defaultZone = 0;
    p->zone.style = 1;
    p->zone.r1 = 3000;
    p->zone.a1 = geo::kPi;
    GetActiveTask().AddPoint(p);
    p->Release();
  }
  // Where the map puts point i's zone centre, in the map's client pixels.
  static POINT Projected(CTaskMapCtrl& map, int i) {
    CTaskRunPoint* p = GetActiveTask().GetPoint(i, ITF_LOCK_SHARED);
    int32_t x = -1, y = -1;
    if (p) {
      map.Projection().WorldToScreen(p->zone.longitude, p->zone.latitude, &x, &y);
      p->Unlock(ITF_LOCK_SHARED);
      p->Release();
    }
    return POINT{x, y};
  }
};

TEST_F(TaskPointMap, TheMapShowsTheShownPointsZoneOnEveryScreen) {
  struct Screen {
    int width, height, dpi;
  };
  const std::string folder = mvtest::MakeTempDir("task-point-pictures");
  for (const Screen& s : {Screen{240, 320, 96}, Screen{480, 272, 96}, Screen{800, 480, 192}}) {
    UseScreen(s.width, s.height, s.dpi);
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    CTaskPointDlg dialog(Frame(), 0, nullptr, &GetActiveTask());
    RECT client{};
    POINT first{}, next{};
    std::vector<std::string> off;
    CTestDriver driver;
    auto settle = [&] {
      // Paints fit the map to the shown point.
      PaintAllNow();
      dialog.Map()->GetClientRect(&client);
    };
    driver.Then([&] {
      settle();
      off = mvtest::WindowsOffScreen(CTestDriver::ActiveDialog());
      EXPECT_EQ(SavePng(*GetScreenSurface(), folder + "/taskpoint-" + size + ".png"), 0);
      first = Projected(*dialog.Map(), 0);
      CTestDriver::Command(kTpNext);
    });
    driver.Then([&] {
      settle();
      next = Projected(*dialog.Map(), 1);
      CTestDriver::Command(IDOK);
    });
    dialog.DoModal();
    EXPECT_TRUE(off.empty()) << size << ": " << (off.empty() ? "" : off.front());
    // A map of a tenth of the screen or more.
    EXPECT_GT(client.right * client.bottom * 10, s.width * s.height) << size;
    for (const POINT& at : {first, next}) {
      EXPECT_NEAR(at.x, client.right / 2, client.right / 10 + 1) << size;
      EXPECT_NEAR(at.y, client.bottom / 2, client.bottom / 10 + 1) << size;
    }
  }
}

}  // namespace
