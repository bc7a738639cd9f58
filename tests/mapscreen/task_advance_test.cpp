// The sample flight through the task navigator and the real map view, as
// the program runs them: the sample profile's task, the recorded fixes, the
// start decision answered by a tap on its "Use this start" button, then the
// turnpoints and the finish by themselves. The times are checked against
// the first fix of each zone event, found here from the fixes and the zone
// radii alone.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "core/settings/XmlProfileArchive.h"
#include "platform/os/fs/device_root.h"
#include "flight/notify/NotifyMsg.h"
#include "mapscreen/items/TaskSym.h"
#include "mapscreen/items/WarnSym.h"
#include "tests/mapscreen/support/map_input.h"
#include "tests/support/test_paths.h"
#include "tests/waypoints/support/nav_flight.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/ProfileTaskStore.h"

namespace {

using mvtest::MapInputTest;

constexpr double kDay0 = 40479.0;  // 28 October 2010

struct SSampleFix {
  CGpsFix fix;
  double latDeg = 0, lonDeg = 0;
  int second = 0;  // of the day
};

// The recorded flight's position sentences: time, position, ground speed.
std::vector<SSampleFix> SampleFixes() {
  std::ifstream in(mvtest::ProgramDataDir() + "/nmea/flight-0asljd01.nmea");
  std::vector<SSampleFix> fixes;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("$GPRMC,", 0) != 0) continue;
    std::vector<std::string> f;
    for (size_t at = 0, next; at != std::string::npos; at = next == std::string::npos ? next : next + 1) {
      next = line.find(',', at);
      f.push_back(line.substr(at, next == std::string::npos ? std::string::npos : next - at));
    }
    SSampleFix s;
    s.second = std::stoi(f[1].substr(0, 2)) * 3600 + std::stoi(f[1].substr(2, 2)) * 60 + std::stoi(f[1].substr(4, 2));
    s.latDeg = (std::stoi(f[3].substr(0, 2)) + std::stod(f[3].substr(2)) / 60) * (f[4] == "S" ? -1 : 1);
    s.lonDeg = (std::stoi(f[5].substr(0, 3)) + std::stod(f[5].substr(3)) / 60) * (f[6] == "W" ? -1 : 1);
    const double knots = std::stod(f[7]);
    CGpsFix& fix = s.fix;
    fix.quality = 4;
    fix.time = kDay0 + s.second / 86400.0;
    fix.latitude = s.latDeg * std::numbers::pi / 180;
    fix.longitude = s.lonDeg * std::numbers::pi / 180;
    fix.gpsAltitude = fix.navigationAltitude = fix.reserveEnergyAltitude = 1000;
    fix.groundSpeed = knots * 1852 / 3600;
    fix.flags = knots > 10 ? fix::kFlying : 0;
    fixes.push_back(s);
  }
  return fixes;
}

// Great-circle metres on a sphere of the mean Earth radius.
double Metres(double lat1, double lon1, double lat2, double lon2) {
  const double r = std::numbers::pi / 180;
  const double a = std::pow(std::sin((lat2 - lat1) * r / 2), 2) +
                   std::cos(lat1 * r) * std::cos(lat2 * r) * std::pow(std::sin((lon2 - lon1) * r / 2), 2);
  return 2 * 6371000 * std::asin(std::sqrt(a));
}

struct SZone {
  double lat, lon, radius;
};
// The sample profile's task: COR 14 (5 km), NORTH (10 km), SOUTH (10 km), COR 14 (5 km).
const SZone kZones[] = {{-(35 + 58.983 / 60), 146 + 20.784 / 60, 5000},
                        {-(35 + 20.434 / 60), 146 + 16.420 / 60, 10000},
                        {-(36 + 45.930 / 60), 145 + 54.566 / 60, 10000},
                        {-(35 + 58.983 / 60), 146 + 20.784 / 60, 5000}};

bool Inside(const SSampleFix& f, const SZone& z) { return Metres(f.latDeg, f.lonDeg, z.lat, z.lon) < z.radius; }

// Fix indexes of the start (the first fix out of the start zone after one in
// it, flying), each turnpoint's and the finish's first fix inside.
std::vector<size_t> ExpectedEvents(const std::vector<SSampleFix>& fixes) {
  std::vector<size_t> events;
  bool wasInside = false;
  size_t point = 0;
  for (size_t i = 0; i < fixes.size() && point < std::size(kZones); ++i) {
    const bool inside = Inside(fixes[i], kZones[point]);
    if (point == 0) {
      if (wasInside && !inside && (fixes[i].fix.flags & fix::kFlying)) events.push_back(i), ++point;
      wasInside = inside;
    } else if (inside) {
      events.push_back(i);
      ++point;
    }
  }
  return events;
}

// The navigator's notices go into the program's queue, the newest shown alone.
class CQueueHost : public wptest::CNavTestHost {
 public:
  explicit CQueueHost(CNotifyQueue& queue) : m_queue(queue) {}
  void Notify(const STaskNotice& notice) override {
    wptest::CNavTestHost::Notify(notice);
    noticeTimes.push_back(now);
    m_queue.RemoveAll();
    m_queue.Post(new CNotifyMsg(notice.kind, 0, notice.displayMs, notice.title, notice.body));
  }
  // The first notice whose title begins so, or the count.
  size_t Find(const std::wstring& title) const {
    for (size_t n = 0; n < notices.size(); ++n)
      if (notices[n].title.rfind(title, 0) == 0) return n;
    return notices.size();
  }
  double now = 0;
  std::vector<double> noticeTimes;

 private:
  CNotifyQueue& m_queue;
};

plat::HWND g_taskAdvanceView = nullptr;
void ToView(int32_t kind, int32_t parameter) {
  plat::PostMessage(g_taskAdvanceView, CMapView::kMsgNotice, static_cast<plat::WPARAM>(kind), static_cast<plat::LPARAM>(parameter));
}

class TaskAdvance : public MapInputTest {
 protected:
  void SetUp() override {
    MapInputTest::SetUp();
    // The sample profile as the program installs it.
    const std::string root = plat::GetDeviceRoot();
    ASSERT_EQ(plat::SetDeviceRoot(mvtest::ProgramDataDir() + "/sample"), 0);
    CXmlProfileArchive profile;
    const bool opened = profile.Open(L"\\Default.xml");
    plat::SetDeviceRoot(root);
    ASSERT_TRUE(opened);
    CProfileTaskStore(GetActiveTask()).LoadTask(profile);
    ASSERT_EQ(GetActiveTask().GetCount(), 4);
    GetActiveTask().ResetNavigation();
  }
  void TearDown() override {
    SetTaskEventSink(nullptr);
    GetActiveTask().Clear();
    MapInputTest::TearDown();
  }
};

TEST_F(TaskAdvance, TheSampleFlightStartsByATapAndAdvancesThroughEveryPointInTime) {
  Open(240, 320);
  g_taskAdvanceView = view->m_hWnd;
  SetTaskEventSink(&ToView);
  CQueueHost host(queue);
  CActiveTask& task = GetActiveTask();
  const std::vector<SSampleFix> fixes = SampleFixes();
  const std::vector<size_t> expected = ExpectedEvents(fixes);
  ASSERT_EQ(expected.size(), 4u) << "the sample flies every point";

  double tappedAt = 0;
  std::vector<double> targets;  // the view's target latitudes as they changed
  for (size_t i = 0; i < fixes.size(); ++i) {
    const CGpsFix& fix = fixes[i].fix;
    host.now = fix.time;
    host.AddTrace(fix);
    const size_t noticesBefore = host.notices.size();
    task.OnFix(fix, false);  // the Reader's step
    const bool decision = queue.GetTopKind() == 12 && tappedAt == 0;
    // The view draws every 50th fix, and whenever the navigator said something.
    if (!decision && i % 50 != 0 && host.notices.size() == noticesBefore) continue;
    view->OnFix(fix);
    mvtest::Pump();
    if (decision) {
      auto* box = static_cast<CWarnSym*>(Page().FindSym(CWarnSym::kId));
      ASSERT_TRUE(box->IsVisible(&Page()) && box->GetStartButtons()) << "the start decision is on the map";
      EXPECT_TRUE(Page().FindSym(CTaskSym::kId)->IsVisible(&Page())) << "and the task button";
      // "Use this start": the left half of the button row.
      const int y = box->rect.bottom - box->rowHeight / 2;
      Play({{30, y}, {30, y}});
      tappedAt = fix.time;
      EXPECT_NE(queue.GetTopKind(), 12) << "the tap answered the notice";
      EXPECT_EQ(task.GetOutputs().currentPoint, 1) << "the task started";
    }
    const double target = view->GetTarget().latitude;
    if (target != CMapView::kUnset && (targets.empty() || targets.back() != target)) targets.push_back(target);
  }
  ASSERT_GT(tappedAt, 0) << "a start decision was shown";

  const auto within = [&](double t, size_t i) {
    // The expected fix, or the one before or after it.
    const double before = fixes[i > 0 ? i - 1 : i].fix.time;
    const double after = fixes[i + 1 < fixes.size() ? i + 1 : i].fix.time;
    return t >= before - 1e-9 && t <= after + 1e-9;
  };
  const auto seconds = [](double t) { return (t - kDay0) * 86400; };
  EXPECT_TRUE(within(task.startCrossingTime, expected[0])) << seconds(task.startCrossingTime) << " "
                                                           << fixes[expected[0]].second;
  const size_t found[] = {host.Find(L"Task changing to SOUTH"), host.Find(L"Task changing to COR 14"),
                          host.Find(L"Task finished at")};
  for (size_t k = 0; k < std::size(found); ++k) {
    ASSERT_LT(found[k], host.notices.size()) << k;
    const double at = host.noticeTimes[found[k]];
    EXPECT_TRUE(within(at, expected[k + 1])) << k << ": " << seconds(at) << " " << fixes[expected[k + 1]].second;
  }
  EXPECT_EQ(task.GetOutputs().currentPoint, 4) << "past the finish";
  // The target followed the task: the start before it, the first turnpoint,
  // the second, then the finish line's nearest point on its circle.
  ASSERT_EQ(targets.size(), 4u);
  for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(targets[k], kZones[k].lat * std::numbers::pi / 180, 1e-9) << k;
  const double finishLat = targets[3] * 180 / std::numbers::pi, finishLon = view->GetTarget().longitude * 180 / std::numbers::pi;
  EXPECT_NEAR(Metres(finishLat, finishLon, kZones[3].lat, kZones[3].lon), kZones[3].radius, 50);
}

}  // namespace
