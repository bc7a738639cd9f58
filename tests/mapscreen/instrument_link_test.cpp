// The map view and an instrument of each dialect of the instrument simulator
// on a pseudo-terminal, through the Reader and the device manager: the view
// hears of the instrument's arrival, its MacCready, ballast, bugs and QNH
// reach the polar and the QNH correction, the navigation target reaches the
// instrument in its own sentence, and a pulled line is told.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "config/items/ScreenItemFactory.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "input/InputSettings.h"
#include "input/device/DeviceManager.h"
#include "input/device/windows/WindowLayerDeviceWindows.h"
#include "input/instrument/InstrumentHandlers.h"
#include "input/reader/ReaderThread.h"
#include "mapscreen/items/MapScreenItems.h"
#include "mapscreen/view/DeviceNotices.h"
#include "mapscreen/view/InstrumentLink.h"
#include "core/text/DayNumber.h"
#include "platform/os/fs/fs.h"
#include "platform/os/thread/sync.h"
#include "tests/input/support/instrument_rig.h"
#include "tests/input/support/pty_pair.h"
#include "tests/mapscreen/support/view_fixture.h"
#include "tests/support/temp_device_root.h"
#include "tools/instrument-sim/sim/InstrumentSimulator.h"
#include "waypoints/target/TargetData.h"

namespace {
using mvtest::WaitFor;
constexpr double kNone = -16384.0;

struct SLinkCase {
  const char* name;
  SimDialect dialect;
  SSimValues onInstrument;  // the pilot turns the instrument's knobs to these
  double mc, ballastRatio, bugs, qnh;  // what the polar and QNH correction then hold
  const char* targetSentence;  // how the instrument is told the target; null: it is not
  double tolerance;
};

// The polar: 400 to 550 kg at 30 kg/m2 least; the settings' altitude offset 0.
const SLinkCase kCases[] = {
    {"Lx160x", SimDialect::kLx160x, {2.5, 1.15, 10, 30.48}, 2.5, 1.15, 10, 30.48, "PFLX4,", 1e-6},
    {"Lx166", SimDialect::kLx166, {2.5, 1.15, 10, 30.48}, 2.5, 1.15, 10, 30.48, "PFLX4,", 1e-6},
    {"NorvikV7", SimDialect::kNorvikV7, {2.5, 1.15, 10, 0}, 2.5, 1.15, 10, kNone, "PLXVTARG,HOME,", 1e-6},
    {"LxRecorder", SimDialect::kLxRecorder, {2.5, 1.15, 10, 0}, 2.5, 1.15, 10, kNone, nullptr, 1e-6},
    {"Cambridge302", SimDialect::kCambridge302, {2.5, 0, 0, 0}, 2.5, kNone, kNone, kNone, nullptr, 0.03},
    // Ballast in percent of the polar's range: 50 % of 150 kg over 400 kg.
    {"ClearNav", SimDialect::kClearNav, {2.5, 50, 10, 0}, 2.5, 1.1875, 10, kNone, nullptr, 0.03},
    {"Borgelt", SimDialect::kBorgelt, {2.5, 1.15, 10, 0}, 2.5, 1.15, 10, kNone, nullptr, 0.03},
    // Wing loading on the instrument: 35 kg/m2 over the polar's 30.
    {"Westerboer", SimDialect::kWesterboer, {2.5, 35, 10, 0}, 2.5, 35.0 / 30, 10, kNone, nullptr, 1e-6},
};

bool Near(double actual, double expected, double tolerance) {
  return expected == kNone || std::fabs(actual - expected) <= tolerance;
}

class InstrumentLink : public mvtest::TempDeviceRoot, public ::testing::WithParamInterface<SLinkCase> {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    SetScreenItemFactory(MapScreenItemFactory());
    SetNotifyQueue(&queue);
    ASSERT_TRUE(rig.Open());
    // The view registers with the manager as it is made.
    SetDeviceWindows(&WindowLayerDeviceWindows());
    host = mvtest::MakeHostWindow(240, 320);
    view = std::make_unique<CMapView>();
    ASSERT_TRUE(view->CreateView(host, {0, 0, 240, 320}));
    rig.Start();
  }
  void TearDown() override {
    view.reset();
    plat::DestroyWindow(host);
    mvtest::Pump();
    SetDeviceWindows(nullptr);
    rig.Close();
    SetNotifyQueue(nullptr);
    SetScreenItemFactory(nullptr);
    plat::SetTickOffset(0);
    TempDeviceRoot::TearDown();
  }
  // The main frame's 100 ms timer, faster, and the UI thread's messages.
  void Step() {
    manager->Step(0);
    mvtest::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  bool Noticed(const std::wstring& ending) {
    queue.Lock();
    bool found = false;
    for (const CNotifyMsg* m : queue.GetMessagesLocked())
      found |= m->kind == 4 && m->title.size() >= ending.size() &&
               m->title.compare(m->title.size() - ending.size(), ending.size(), ending) == 0;
    queue.Unlock();
    return found;
  }
  bool PolarHolds(const SLinkCase& c) {
    auto lock = g_settings->ReadLock();
    const CGliderPolar& p = g_settings->polar;
    return Near(p.mc, c.mc, c.tolerance) && Near(p.overload, c.ballastRatio, c.tolerance) &&
           Near(p.bugs, c.bugs, c.tolerance) && Near(g_settings->flightProps.qnh, c.qnh, c.tolerance);
  }

  CNotifyQueue queue;
  mvtest::CInstrumentRig rig{GetParam().dialect};
  CInstrumentSimulator& sim = rig.sim;
  std::unique_ptr<CDeviceManager>& manager = rig.manager;
  plat::HWND host = nullptr;
  std::unique_ptr<CMapView> view;
};

TEST_P(InstrumentLink, ArrivalValuesTargetAndLossReachThePilot) {
  const SLinkCase& c = GetParam();
  const auto step = [this] { Step(); };
  ASSERT_TRUE(WaitFor([&] { return Noticed(L" connected!"); }, step)) << "arrival not told";
  ASSERT_TRUE(rig.WaitQuiet(3, step)) << "the program's first values never reached the instrument";

  sim.SetValues(c.onInstrument);
  EXPECT_TRUE(WaitFor([&] { return PolarHolds(c); }, step)) << "values did not reach the polar";
  {
    auto lock = g_settings->ReadLock();
    EXPECT_NEAR(g_settings->polar.mc, c.mc, c.tolerance);
  }

  // A waypoint as the target and a fix: the instrument hears of it.
  CTargetDataBase& target = view->GetTarget();
  target.kind = kTargetWaypoint;
  target.name = L"HOME";
  target.latitude = 47.1 * M_PI / 180;
  target.longitude = 10.0 * M_PI / 180;
  target.elevation = 500;
  sim.TakeReceived();
  bool heard = false;
  double time = 46000.5;
  WaitFor([&] {
    for (const std::string& line : sim.TakeReceived()) heard |= c.targetSentence && line.find(c.targetSentence) != std::string::npos;
    return heard;
  }, [&] {
    view->OnFix(mvtest::FlyingFix(10.0, 47.0, time += 1.0 / 86400));
    Step();
  }, c.targetSentence ? 10 : 1);
  EXPECT_EQ(heard, c.targetSentence != nullptr);

  // The line is pulled: after the instrument's silence the pilot is told.
  // Bytes still in the line when it was pulled may be read after a single jump
  // and start the silence anew: the clock moves on at every step.
  sim.Stop();
  uint32_t offset = 0;
  EXPECT_TRUE(WaitFor([&] { return Noticed(L" disconnected!"); }, [&] {
    plat::SetTickOffset(offset += 600000);
    Step();
  })) << "loss not told";
}

INSTANTIATE_TEST_SUITE_P(Dialects, InstrumentLink, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SLinkCase>& info) { return info.param.name; });

// What the pilot reads when an instrument comes or goes, with the traffic
// device that came with it; a licence that runs out within 30 days (or ran
// out less than 30 days ago) is named with its date, louder and longer.
TEST(DeviceNotice, TheTextNamesTheInstrumentAndTheTrafficDeviceWithIt) {
  const double today = MakeDate(2026, 12, 15);
  struct Case {
    const char* name;
    bool connected;
    const wchar_t* description;
    STrafficPresence traffic;
    const wchar_t* text;
    int priority;
    uint32_t ms;
    bool sound;
  } cases[] = {
      {"plain", true, L"LX 1600", {}, L"LX 1600\r\n connected!", 0, 5000, false},
      {"no description", true, L"", {}, L"Device\r\n connected!", 0, 5000, false},
      {"with kestra", true, L"LX 1600", {true, false}, L"LX 1600\r\n(with Kestra) connected!", 0, 5000, false},
      {"with kestra and trx", true, L"LX 1600", {true, true}, L"LX 1600\r\n(with Kestra & TRX) connected!", 0, 5000,
       false},
      {"licence soon over", true, L"LX 1600", {true, false, MakeDate(2027, 1, 3), today},
       L"LX 1600\r\n(Kestra exp. 3.1.2027) connected!", 100, 20000, true},
      {"licence over 20 days ago", true, L"LX 1600", {true, false, today - 20, today},
       L"LX 1600\r\n(Kestra exp. 25.11.2026) connected!", 100, 20000, true},
      {"licence over long ago", true, L"LX 1600", {true, true, today - 31, today},
       L"LX 1600\r\n(with Kestra & TRX) connected!", 0, 5000, false},
      {"gone", false, L"LX 1600", {true, true, today, today}, L"LX 1600\r\n disconnected!", 0, 5000, false},
  };
  for (const Case& c : cases) {
    const SDeviceNotice notice = MakeDeviceNotice(c.connected, c.description, c.traffic);
    EXPECT_EQ(notice.text, c.text) << c.name;
    EXPECT_EQ(notice.priority, c.priority) << c.name;
    EXPECT_EQ(notice.displayMs, c.ms) << c.name;
    EXPECT_EQ(notice.sound, c.sound) << c.name;
  }
}

}  // namespace
