// The cursor-info sheet on the test screen without a map view: which pages
// it holds and opens on for the kinds of objects under a tap, the page
// buttons of pages it lacks, the recent-target buttons, and the task page
// moving an area's target by stylus and arrow keys, with Cancel putting it back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/geo/Geodesy.h"
#include "dialogs/app/cursor/CIPage.h"
#include "dialogs/app/cursor/CIPageAirspace.h"
#include "dialogs/app/cursor/CIPageTask.h"
#include "dialogs/app/cursor/CursorInfoSheet.h"
#include "mapscreen/minimap/TaskMapCtrl.h"
#include "platform/os/text/text.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/dialogs_app/support/waypoint_screen.h"
#include "waypoints/point/TargetPoint.h"
#include "waypoints/target/RecentTargets.h"
#include "waypoints/target/TargetData.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"

using namespace plat;

namespace {

// Each test opens the sheet modally and works it through queued steps. A step runs while the sheet
// is up, so it reads controls and pages directly; what the checks need is copied into locals,
// because the sheet is gone once Run returns.
class CursorInfo : public mvtest::WaypointScreenTest {
 protected:
  struct SResult {
    intptr_t result = 0;
    CTargetPoint* selection = nullptr;
  };
  // DoModal does not return until the sheet closes, so the steps are queued beforehand and one of
  // them must end the sheet, by a command or by a button that closes it.
  SResult Run(int32_t flags, std::vector<std::function<void(CCursorInfoSheet&)>> steps) {
    CCursorInfoSheet sheet(L"Cursor Info", Frame(), flags);
    CTestDriver driver;
    // The step is copied into the driver's closure while the sheet is captured by reference; that
    // holds because the sheet is declared before the driver and outlives it.
    for (auto& step : steps) driver.Then([&sheet, step] { step(sheet); });
    SResult out;
    out.result = sheet.DoModal();
    // The selection is fetched while the sheet still exists, and after an OK alone; with other
    // results it stays null. A selection that is not null has to be unlocked and released by the
    // caller.
    if (out.result == IDOK) out.selection = sheet.GetSelection();
    return out;
  }
  // One character for each page button in the order of kCiTabIds: "1001" means the first and last
  // are enabled. It reads live controls, so call it from within a step.
  static std::string Tabs() {
    std::string states;
    for (int id : kCiTabIds) states += IsWindowEnabled(CTestDriver::Control(id)) ? '1' : '0';
    return states;
  }
};

TEST_F(CursorInfo, ThePagesAndTheFirstOneFollowTheKindsUnderTheTap) {
  struct SCase {
    // Bit 1 stands for waypoints, 8 for traffic, 4 for the task and 2 for airspaces. In these
    // cases the page opened first is the leftmost '1' in tabs: 4 | 8 gives "0110" and opens
    // traffic, 1 | 8 gives "1100" and opens waypoints.
    int32_t flags;
    int32_t firstKind;
    const char* tabs;  // WP, Radar, Task, Airspace enabled
  };
  // Without a map view nothing tells where the traffic is: with traffic among them, its page comes first.
  const SCase cases[] = {{8, kCiTraffic, "0100"},     {2, kCiAirspaces, "0001"}, {1 | 2, kCiWaypoints, "1001"},
                         {4 | 8, kCiTraffic, "0110"}, {4 | 2, kCiTask, "0011"},  {1 | 8, kCiWaypoints, "1100"}};
  for (const SCase& c : cases) {
    int32_t first = -1, afterDisabled = -1;
    std::string tabs;
    Run(c.flags, {[&](CCursorInfoSheet& sheet) {
                    first = sheet.GetPageKind();
                    tabs = Tabs();
                    // A button whose page is missing does nothing.
                    for (int i = 0; i < 4; ++i)
                      if (c.tabs[i] == '0') CTestDriver::Command(kCiTabIds[i]);
                  },
                  [&](CCursorInfoSheet& sheet) {
                    afterDisabled = sheet.GetPageKind();
                    CTestDriver::Command(IDCANCEL);
                  }});
    EXPECT_EQ(first, c.firstKind) << c.flags;
    EXPECT_EQ(tabs, c.tabs) << c.flags;
    EXPECT_EQ(afterDisabled, c.firstKind) << c.flags;
  }
}

TEST_F(CursorInfo, ThePageButtonsSwitchPagesAndTheAirspacePageHandsBackNothing) {
  int32_t after = -1;
  std::string tabs;
  // Flags 1 | 2 open the sheet on the waypoint page, so pressing button 3, the airspace one, is a
  // real change of page.
  const SResult r = Run(1 | 2, {[](CCursorInfoSheet&) { CTestDriver::Command(kCiTabIds[3]); },
                                [&](CCursorInfoSheet& sheet) {
                                  after = sheet.GetPageKind();
                                  tabs = Tabs();
                                  CTestDriver::Command(IDOK);
                                }});
  EXPECT_EQ(after, kCiAirspaces);
  EXPECT_EQ(tabs, "1001") << "the same buttons on every page";
  EXPECT_EQ(r.result, IDOK);
  EXPECT_EQ(r.selection, nullptr) << "OK on the airspace page changes no target";
}

TEST_F(CursorInfo, AStyleTakenTwiceLeavesTheRowPartsAsTheyWere) {
  int before = 0, once = 0, twice = 0;
  Run(2, {[&](CCursorInfoSheet& sheet) {
            // The cast relies on flag 2, which gives the sheet its airspace page.
            auto* page = static_cast<CCIPageAirspace*>(sheet.PageOfKind(kCiAirspaces));
            before = page->List().GetLayoutFlags();
            CTestDriver::Command(32087);  // "Distance"
            once = page->List().GetLayoutFlags();
            CTestDriver::Command(32087);
            twice = page->List().GetLayoutFlags();
            CTestDriver::Command(IDCANCEL);
          }});
  // The style switches bit 4 of the layout flags. The exclusive or holds whether the bit was set
  // at the start or not: flags 7 would become 3 and then 7 again.
  EXPECT_EQ(once, before ^ 4);
  EXPECT_EQ(twice, before);
}

TEST_F(CursorInfo, TwoRecentPointsLightOnlyTheFirstButtonWithTheOlderOneWhichOkHandsBack) {
  // The file writes degrees and minutes, so 4700.000N is 47 degrees; the targets below hold the
  // same kind of position in radians.
  Load("a.cup", "\"Alpha\",,,4700.000N,00800.000E,500.0m,1,,,,\r\n\"Bravo\",,,4710.000N,00810.000E,500.0m,1,,,,\r\n");
  for (const char* name : {"Alpha", "Bravo"}) {
    CTargetDataBase target;
    target.kind = 2;
    target.name = plat::Utf8ToWide(name);
    target.latitude = name[0] == 'A' ? 47 * geo::kDegToRad : 47.2 * geo::kDegToRad;
    target.longitude = name[0] == 'A' ? 8 * geo::kDegToRad : 8.2 * geo::kDegToRad;
    // Alpha is added first and is therefore the older of the two. Bravo, the newest, gets no
    // button of its own.
    GetRecentPoints().Add(target);
  }
  std::string text;
  bool enabled[3] = {};
  const SResult r = Run(1, {[&](CCursorInfoSheet&) {
    for (int i = 0; i < 3; ++i) enabled[i] = IsWindowEnabled(CTestDriver::Control(kRecentTargetButtonIds[i]));
    text = CTestDriver::GetText(kRecentTargetButtonIds[0]) == L"Alpha" ? "Alpha" : "?";
    // No OK command follows, because this click itself ends the sheet with IDOK.
    CTestDriver::Click(kRecentTargetButtonIds[0]);
  }});
  EXPECT_TRUE(enabled[0]);
  EXPECT_FALSE(enabled[1]);
  EXPECT_FALSE(enabled[2]);
  EXPECT_EQ(text, "Alpha");
  ASSERT_EQ(r.result, IDOK) << "a recent button closes the sheet";
  ASSERT_NE(r.selection, nullptr);
  EXPECT_EQ(static_cast<CRecentTarget*>(r.selection)->name, L"Alpha");
  // The selection arrives share-locked and with a reference held for the caller. Unlock it before
  // releasing it, since the last release may destroy the object.
  r.selection->Unlock(ITF_LOCK_SHARED);
  r.selection->Release();
}

// A start, an area 6 km east and a finish; the area is shown.
class CursorInfoTask : public CursorInfo {
 protected:
  void SetUp() override {
    CursorInfo::SetUp();
    CActiveTask& task = GetActiveTask();
    task.RemoveAll();
    Add(0, L"S", false);
    m_area = Add(6000, L"AREA", true);
    Add(12000, L"F", false);
    task.UpdateStatistics();
    // Points count from 0 in the order they were added, so 1 is AREA.
    task.areaPointShown = 1;
  }
  // The active task outlives a single test, so its points and the shown area are cleared before
  // the base class tears down the screen.
  void TearDown() override {
    GetActiveTask().RemoveAll();
    GetActiveTask().areaPointShown = -1;
    CursorInfo::TearDown();
  }
  // Returns a borrowed pointer: the task keeps its own reference, and the one from Alloc is given
  // back here. Don't use the pointer after the task drops the point.
  CTaskRunPoint* Add(double east, const wchar_t* name, bool area) {
    CTaskRunPoint* p = CTaskRunPoint::Alloc();
    p->name = name;
    Destination(p->longitude, p->latitude, kLon, kLat, east, geo::kPi / 2);
    // The zone's centre starts at the point itself. Moving the target later changes the point's
    // position but not the zone's, so the tests measure a move against the centre.
    p->zone.latitude = p->latitude;
    p->zone.longitude = p->longitude;
    p->zone.defaultZone = 0;
    p->zone.style = 1;
    p->zone.r1 = area ? 3000 : 500;
    p->zone.a1 = geo::kPi;
    p->zone.assignedArea = area ? 1 : 0;
    GetActiveTask().AddPoint(p);
    p->Release();
    return p;
  }
  static CCIPageTask& Page(CCursorInfoSheet& sheet) { return *static_cast<CCIPageTask*>(sheet.PageOfKind(kCiTask)); }
  // The screen point of a place east and north of the area's centre (metres).
  POINT At(CCursorInfoSheet& sheet, double east, double north) {
    double lon = m_area->zone.longitude, lat = m_area->zone.latitude;
    Destination(lon, lat, lon, lat, east, geo::kPi / 2);
    // Bearings are in radians from north, so 0 goes north and pi / 2 above went east.
    Destination(lon, lat, lon, lat, north, 0);
    int32_t x = 0, y = 0;
    CTaskMapCtrl& map = Page(sheet).Map();
    map.Projection().WorldToScreen(lon, lat, &x, &y);
    POINT p{x, y};
    // The projection gives positions within the map window, while the taps and drags take screen
    // positions. The map must therefore be up when this is called.
    ClientToScreen(map.m_hWnd, &p);
    return p;
  }
  // Radians: about 8.0 degrees east and 47.0 degrees north.
  static constexpr double kLon = 0.14, kLat = 0.82;
  CTaskRunPoint* m_area = nullptr;
};

TEST_F(CursorInfoTask, AStylusPressInsideTheAreaMovesItsTargetOneOutsideDoesNot) {
  double inside[2] = {}, outside[2] = {};
  std::wstring title;
  const SResult r = Run(4, {[&](CCursorInfoSheet& sheet) {
                              title = GetWindowText(sheet.m_hWnd);
                              // 1 km east and 1 km north is about 1.41 km from the centre, well
                              // within the 3 km radius.
                              CTestDriver::TapAt(At(sheet, 1000, 1000));
                            },
                            [&](CCursorInfoSheet& sheet) {
                              // The result of a tap is read at the start of the next step, before
                              // the next tap can change it.
                              inside[0] = m_area->latitude, inside[1] = m_area->longitude;
                              CTestDriver::TapAt(At(sheet, 5000, 0));
                            },
                            [&](CCursorInfoSheet&) {
                              outside[0] = m_area->latitude, outside[1] = m_area->longitude;
                              CTestDriver::Command(IDOK);
                            }});
  EXPECT_EQ(title, L"Cursor Info - AREA");
  EXPECT_EQ(r.result, IDOK);
  EXPECT_EQ(r.selection, nullptr) << "the area is not the navigation target: OK changes none";
  EXPECT_GT(inside[0], m_area->zone.latitude) << "1 km north";
  EXPECT_GT(inside[1], m_area->zone.longitude) << "1 km east";
  EXPECT_EQ(outside[0], inside[0]) << "5 km east lies outside the 3 km area";
  EXPECT_EQ(outside[1], inside[1]);
  EXPECT_EQ(m_area->latitude, inside[0]) << "OK keeps the move";
}

TEST_F(CursorInfoTask, ADragThatLeavesTheAreaLeavesTheTargetInside) {
  // The drag starts 1 km north of the centre, inside the area, and ends 9 km north, far outside
  // its 3 km radius.
  Run(4, {[&](CCursorInfoSheet& sheet) { CTestDriver::DragAt(At(sheet, 0, 1000), At(sheet, 0, 9000), 8); },
          [](CCursorInfoSheet&) { CTestDriver::Command(IDOK); }});
  // The distance comes as an angle, and the earth's radius turns it into metres.
  const double moved = FlatDistance(m_area->zone.longitude, m_area->zone.latitude, m_area->longitude, m_area->latitude,
                                    false, 0) * geo::kEarthRadius;
  EXPECT_GT(moved, 1000) << "the drag moved it north";
  EXPECT_LT(moved, 3000) << "but not out of the 3 km area";
}

TEST_F(CursorInfoTask, ArrowKeysStepOnePixelThenTenAndCancelPutsTheTargetBack) {
  const double lon0 = m_area->longitude, lat0 = m_area->latitude;
  std::vector<int32_t> xs;
  auto x = [&](CCursorInfoSheet& sheet) {
    int32_t px = 0, py = 0;
    Page(sheet).Map().Projection().WorldToScreen(m_area->longitude, m_area->latitude, &px, &py);
    xs.push_back(px);
  };
  // The first step records the column before any key, so twelve presses give thirteen entries.
  std::vector<std::function<void(CCursorInfoSheet&)>> steps = {x};
  // Twelve presses without a release: the first ten move 1 pixel, the next 10.
  for (int i = 0; i < 12; ++i)
    steps.push_back([&](CCursorInfoSheet& sheet) {
      // The key message goes straight to the page's PreTranslateMessage. No WM_KEYUP is sent in
      // between, so the presses count as one held key.
      MSG msg{Page(sheet).m_hWnd, WM_KEYDOWN, VK_RIGHT, 1};
      Page(sheet).PreTranslateMessage(&msg);
      x(sheet);
    });
  steps.push_back([&](CCursorInfoSheet& sheet) {
    CTestDriver::Command(kCiNextCommand);  // the only area: stays
    CTestDriver::Command(IDCANCEL);
  });
  const SResult r = Run(4, steps);
  EXPECT_EQ(r.result, IDCANCEL);
  ASSERT_EQ(xs.size(), 13u);
  // Differences 1 to 10 are one pixel and 11 and 12 are ten, so the target ends 30 pixels right of
  // its start.
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_EQ(xs[i] - xs[i - 1], i <= 10 ? 1 : 10) << i;
  // Compared exactly: the old position itself must return, not one recomputed from pixels.
  EXPECT_EQ(m_area->longitude, lon0) << "Cancel restores the target";
  EXPECT_EQ(m_area->latitude, lat0);
}

}  // namespace
