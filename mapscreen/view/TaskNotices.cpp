// The notices to the view (message 0x470): the navigator's next point, or a
// place of the flight the go-to dialog offers, becomes the navigation target;
// take-off and landing hand the frame the statistics and download commands
// the pilot chose for the end of a flight (a take-off closes the statistics).
#include "mapscreen/view/MapView.h"
#include "config/settings/Settings.h"
#include "flight/traffic/RadarContainer.h"
#include "input/device/DeviceManager.h"
#include "platform/ui/message/messages.h"
#include "mapscreen/view/OneTimeNotices.h"
#include "mapscreen/view/FlightEventTargets.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/nav/TaskRunEnum.h"

namespace {
constexpr int32_t kOneTimeNotice = 1;
constexpr int32_t kGoToTaskPoint = 3;
constexpr int32_t kGoToFlightPlace = 5;
constexpr int32_t kTaskNoticesLanding = 6;
constexpr int32_t kTakeOff = 7;
constexpr int32_t kStatisticsAtFinish = 30349;
constexpr int32_t kCloseFlightStatistics = 30350;
constexpr int32_t kDownloadFlight = 30129;
constexpr int kTaskNoticesRedrawWithTarget = 2;
constexpr uint32_t kTaskNoticesPointWaitMs = 100;

bool InstrumentHasDriver() {
  CDeviceManager* devices = GetDeviceManager();
  return devices && !devices->GetCurrentDriverName().empty();
}
}  // namespace

void CMapView::OnNotice(int32_t kind, int32_t parameter) {
  if (kind == kOneTimeNotice) {
    ShowOneTimeNoticeBox(parameter);
    return;
  }
  if (kind == kTaskNoticesLanding || kind == kTakeOff) {
    OnFlightEnds(kind == kTaskNoticesLanding);
    return;
  }
  if (kind == kGoToFlightPlace) {
    // The flight moved a place: only a target standing on it moves along.
    const bool moved = (parameter & kFlightPlaceMoved) != 0;
    const int32_t which = parameter & ~kFlightPlaceMoved;
    if (moved && (m_target.kind == kTargetNone || m_target.code != FlightEventCode(which))) return;
    if (CWpItem* place = MakeFlightEventTarget(which)) {
      GoTo(place, true);
      place->Unlock(ITF_LOCK_SHARED);
      place->Release();
    }
    return;
  }
  if (kind != kGoToTaskPoint) return;
  // Where the navigator heads leaves a waypoint, team code or glider the
  // pilot chose; an advance to the next point takes over as before.
  const bool heading = (parameter & kTaskHeadingNotice) != 0;
  parameter &= ~kTaskHeadingNotice;
  if (heading && m_target.kind != kTargetNone && m_target.kind != kTargetTaskPoint) return;
  CTaskRunEnum points(&GetActiveTask());
  if (parameter < 0 || parameter >= points.GetCount()) return;
  auto* point = static_cast<CTaskRunPoint*>(points.GetAt(parameter, ITF_LOCK_SHARED, kTaskNoticesPointWaitMs));
  if (!point) return;
  point->FillTarget(&m_target);
  point->Unlock(ITF_LOCK_SHARED);
  point->Release();
  Refresh(kTaskNoticesRedrawWithTarget);
}

void CMapView::OnFlightEnds(bool landed) {
  CSettings* settings = g_settings;
  if (!settings) return;
  bool statistics = false, download = false;
  {
    auto lock = settings->WriteLock();
    statistics = settings->hardware.displayStatOnFlightFinish;
    download = settings->hardware.dlFlightOnFlightFinish;
    if (!landed) settings->fanet.groundType = -1;
  }
  CWnd* frame = GetParent();
  if (!frame) return;
  const auto command = [frame](int32_t id) { frame->PostMessage(plat::WM_COMMAND, static_cast<plat::WPARAM>(id), 0); };
  // A take-off closes the statistics of the last flight, should they be open.
  if (!landed) {
    if (statistics) command(kCloseFlightStatistics);
    return;
  }
  if (statistics) command(kStatisticsAtFinish);
  // The flight is downloaded from the traffic device or the instrument whose
  // driver library reads its flights.
  if (download && (GetRadarContainer().IsKestraConnected() || InstrumentHasDriver())) command(kDownloadFlight);
}
