// The task's notices to the view: the navigator's next point becomes the
// view's target; an index outside the task changes nothing.
#include <gtest/gtest.h>

#include "config/settings/Settings.h"
#include "flight/stats/ThermalList.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/view/MapView.h"
#include "tests/airspace/support/map_scene.h"
#include "tests/mapscreen/support/view_fixture.h"
#include "waypoints/tasks/ActiveTask.h"

namespace {

using mvtest::MapViewTest;

class TaskNotice : public MapViewTest {
 protected:
  void TearDown() override {
    GetActiveTask().Clear();
    MapViewTest::TearDown();
  }
};

TEST_F(TaskNotice, TheNextTaskPointBecomesTheTarget) {
  Open(240, 320);
  mvscene::BuildTask(GetActiveTask());
  view->OnFix(mvtest::FlyingFix(146.3, -36.0, 46000.1));
  mvtest::Pump();
  const struct {
    int32_t kind, index;
    const mvscene::Place* target;
  } cases[] = {{3, 1, &mvscene::kYerong}, {3, 9, &mvscene::kYerong}, {4, 2, &mvscene::kYerong},
               {3, 2, &mvscene::kJerildad}, {3, -1, &mvscene::kJerildad}};
  for (const auto& c : cases) {
    plat::SendMessage(view->m_hWnd, CMapView::kMsgNotice, static_cast<plat::WPARAM>(c.kind),
                      static_cast<plat::LPARAM>(c.index));
    EXPECT_DOUBLE_EQ(view->GetTarget().latitude, c.target->lat) << c.kind << " " << c.index;
    EXPECT_DOUBLE_EQ(view->GetTarget().longitude, c.target->lon) << c.kind << " " << c.index;
  }
  EXPECT_GT(view->GetTarget().distance, 0) << "worked out from the fix at once";
}

// A thermal of the flight: the newest one is the "LastThermal" place.
void Thermal(double lonDeg, double time) {
  CGpsFix fix;
  fix.quality = 4;
  fix.latitude = -36.0 * 3.14159265358979323846 / 180;
  fix.longitude = lonDeg * 3.14159265358979323846 / 180;
  fix.energyAltitude = 1000;
  fix.time = time;
  GetThermalList().OnCirclingStart(fix);
  fix.energyAltitude = 1300;
  fix.time += 100 / 86400.0;
  GetThermalList().Update(fix, false);
  GetThermalList().OnCirclingEnd(fix);
}

// Each thermal's end moves the "LastThermal" place: a target on it follows,
// a task point the pilot flies to stays.
TEST_F(TaskNotice, AMovedPlaceOfTheFlightMovesOnlyATargetStandingOnIt) {
  Open(240, 320);
  GetThermalList().Clear();
  mvscene::BuildTask(GetActiveTask());
  view->OnFix(mvtest::FlyingFix(146.3, -36.0, 46000.1));
  mvtest::Pump();
  const auto notice = [&](int32_t kind, int32_t parameter) {
    plat::SendMessage(view->m_hWnd, CMapView::kMsgNotice, static_cast<plat::WPARAM>(kind),
                      static_cast<plat::LPARAM>(parameter));
  };
  constexpr int32_t kLastThermal = 7;
  notice(3, 1);
  Thermal(146.2, 46000.2);
  notice(5, kLastThermal | CMapView::kFlightPlaceMoved);
  EXPECT_DOUBLE_EQ(view->GetTarget().latitude, mvscene::kYerong.lat) << "the task point stays the target";
  notice(5, kLastThermal);  // the pilot's choice in the go-to list
  EXPECT_EQ(view->GetTarget().code, L"LastTh");
  const double first = view->GetTarget().longitude;
  Thermal(146.4, 46000.3);
  notice(5, kLastThermal | CMapView::kFlightPlaceMoved);
  EXPECT_GT(view->GetTarget().longitude, first) << "the target follows the newest thermal";
  GetThermalList().Clear();
}

// Landing hands the frame the statistics of the flight (and its download
// from a traffic device, none here) as the pilot chose; take-off clears the
// ground type and has the frame close those statistics, when chosen.
TEST_F(TaskNotice, LandingAsksTheFrameForTheFlightsStatisticsWhenChosen) {
  Open(240, 320);
  const auto commands = [&] {
    std::vector<plat::WPARAM> seen;
    plat::MSG msg;
    while (plat::PeekMessage(&msg, host, plat::WM_COMMAND, plat::WM_COMMAND, plat::PM_REMOVE)) seen.push_back(msg.wParam);
    return seen;
  };
  commands();
  settings->fanet.groundType = 3;
  plat::SendMessage(view->m_hWnd, CMapView::kMsgNotice, 7, 0);
  EXPECT_EQ(settings->fanet.groundType, -1);
  EXPECT_EQ(commands(), std::vector<plat::WPARAM>{30350});
  plat::SendMessage(view->m_hWnd, CMapView::kMsgNotice, 6, 0);
  EXPECT_EQ(commands(), std::vector<plat::WPARAM>{30349});
  settings->hardware.displayStatOnFlightFinish = false;
  for (plat::WPARAM code : {6, 7}) plat::SendMessage(view->m_hWnd, CMapView::kMsgNotice, code, 0);
  EXPECT_TRUE(commands().empty());
}

}  // namespace
