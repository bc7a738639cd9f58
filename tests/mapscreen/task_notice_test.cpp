// The task's notices to the view: the navigator's next point becomes the
// view's target; an index outside the task changes nothing.
#include <gtest/gtest.h>

#include "config/settings/Settings.h"
#include "flight/stats/ThermalList.h"
#include "input/device/DeviceManager.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/view/MapView.h"
#include "mapscreen/view/OneTimeNotices.h"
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

// Take-off (7) and landing (6) hand the frame the commands the pilot chose
// for the end of a flight: the statistics at landing, closed again at the
// next take-off; the download at landing only from a device that keeps the
// flight (the traffic device, none here, or an instrument read through a
// driver library). Take-off clears the ground type.
TEST_F(TaskNotice, TakeOffAndLandingAskTheFrameForWhatThePilotChose) {
  Open(240, 320);
  const auto commands = [&] {
    std::vector<plat::WPARAM> seen;
    plat::MSG msg;
    while (plat::PeekMessage(&msg, host, plat::WM_COMMAND, plat::WM_COMMAND, plat::PM_REMOVE)) seen.push_back(msg.wParam);
    return seen;
  };
  CDeviceManager::Slots slots;
  slots[1] = std::make_unique<CGpsDevice>(L"LX", L"CEQEL.DLL", L"LX");
  slots[2] = std::make_unique<CGpsDevice>(L"Others", L"", L"Generic GPS");
  CDeviceManager devices(std::move(slots));
  SetDeviceManager(&devices);
  const struct {
    int notice;
    bool statistics, download;
    int instrument;  // slot, -1 none
    std::vector<plat::WPARAM> expected;
  } cases[] = {
      {6, true, false, -1, {30349}},
      {6, false, false, 1, {}},
      {6, false, true, -1, {}},
      {6, false, true, 2, {}},
      {6, true, true, 1, {30349, 30129}},
      {7, true, true, 1, {30350}},
      {7, false, true, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("notice " + std::to_string(c.notice) + " statistics " + std::to_string(c.statistics) +
                 " download " + std::to_string(c.download) + " instrument " + std::to_string(c.instrument));
    commands();
    settings->hardware.displayStatOnFlightFinish = c.statistics;
    settings->hardware.dlFlightOnFlightFinish = c.download;
    settings->fanet.groundType = 3;
    devices.SetIndex(c.instrument);
    plat::SendMessage(view->m_hWnd, CMapView::kMsgNotice, static_cast<plat::WPARAM>(c.notice), 0);
    EXPECT_EQ(commands(), c.expected);
    EXPECT_EQ(settings->fanet.groundType, c.notice == 7 ? -1 : 3);
  }
  SetDeviceManager(nullptr);
}

// A one-time notice to the view (the background notice, the finish altitude,
// the low memory) reaches the box the program registers with its bit.
TEST_F(TaskNotice, AOneTimeNoticeReachesTheRegisteredBoxWithItsBit) {
  Open(240, 320);
  static std::vector<int32_t> shown;
  shown.clear();
  SetOneTimeNoticeHook([](int32_t bit) -> intptr_t {
    shown.push_back(bit);
    return 1;
  });
  for (int32_t bit : {1, 2, 4}) plat::SendMessage(view->m_hWnd, CMapView::kMsgNotice, 1, static_cast<plat::LPARAM>(bit));
  SetOneTimeNoticeHook(nullptr);
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 4}));
  EXPECT_EQ(ShowOneTimeNoticeBox(4), 6) << "without a box nothing is shown";
}

}  // namespace
