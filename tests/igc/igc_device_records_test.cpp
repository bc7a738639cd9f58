// What the flight file keeps of the devices: the instrument and the traffic
// device in the header, each updated traffic target beside its B record, and
// the instruments' vertical acceleration as a B-record extension.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "flight/traffic/RadarContainer.h"
#include "igc/logger/TrafficRecords.h"
#include "input/device/DeviceManager.h"
#include "input/device/GpsDevice.h"
#include "input/instrument/InstrumentValues.h"
#include "input/instrument/TrafficSink.h"
#include "input/fix/GpsFix.h"
#include "tests/igc/support/logger_fixture.h"

namespace {
using mvtest::FlightFix;
constexpr double kNone = -16384.0;

class ReportingInstrument : public CGpsDevice {
 public:
  ReportingInstrument() : CGpsDevice(L"LX160x", L"", L"LX1606") { m_deviceId = L"4711"; }
};

// The logger's host with a traffic device of the test's own.
class TrafficHost : public mvtest::FakeLoggerHost {
 public:
  std::vector<std::wstring> GetTrafficDeviceNotes() override { return TrafficDeviceNotes(traffic); }
  std::wstring TakeTrafficRecords() override { return records.Take(traffic); }

  CRadarContainer traffic;
  CTrafficLogRecords records;
};

STrafficTarget Target(wchar_t letter, const char* id, double north, double east, double vertical,
                      bool noTrack = false) {
  return STrafficTarget{letter, L'N', id, 0, north, east, vertical, 0, kNone, kNone, kNone, 1, noTrack};
}

class IgcDeviceRecords : public mvtest::LoggerTest {
 protected:
  void SetUp() override {
    LoggerTest::SetUp();
    GetInstrumentValues().Clear();
  }
  void TearDown() override {
    SetDeviceManager(nullptr);
    GetInstrumentValues().Clear();
    LoggerTest::TearDown();
  }
  // When the traffic's per-fix pass (the "Target" thread's) runs beside the
  // logger's B step (the Reader's).
  enum class TrafficPass { kBeforeTheBRecord, kAfterTheBRecord, kLate };

  // Standing 20 s, flying to second 300 and standing again; before each fix
  // `before` may report device values. A late pass runs only every tenth second.
  void Fly(CIgcLogger& logger, CRadarContainer& traffic, const std::function<void(int)>& before = {},
           TrafficPass pass = TrafficPass::kBeforeTheBRecord) {
    for (int s = 0; s <= 500; ++s) {
      if (before) before(s);
      const CGpsFix fix = FlightFix(s, s < 20 || s > 300 ? 0 : 25);
      if (pass == TrafficPass::kBeforeTheBRecord) traffic.UpdateTargets(fix);
      logger.LogFix(fix, true, 1);
      if (pass == TrafficPass::kAfterTheBRecord || (pass == TrafficPass::kLate && s % 10 == 5))
        traffic.UpdateTargets(fix);
    }
  }
  static int IndexOf(const std::vector<std::string>& lines, const std::string& line) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == line) return static_cast<int>(i);
    return -1;
  }
  static std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& head) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
      if (line.rfind(head, 0) == 0) out.push_back(line);
    return out;
  }
};

TEST_F(IgcDeviceRecords, TheHeaderNamesTheInstrumentAndTheTrafficDeviceAsTheyReported) {
  CDeviceManager::Slots slots;
  slots[3] = std::make_unique<ReportingInstrument>();
  CDeviceManager manager(std::move(slots));
  manager.SetIndex(3);
  SetDeviceManager(&manager);
  TrafficHost traffic;
  for (int i = 0; i < 5; ++i) traffic.traffic.OnStatusSentence();  // connected at the fifth
  traffic.traffic.SetHwVersion("1.2");
  traffic.traffic.SetSwVersion("7.08");
  traffic.traffic.SetRadioId(2, "DD8F12");
  traffic.traffic.SetCFlags(3);
  traffic.traffic.SetPriv(1);
  traffic.traffic.SetNoTrack(0);
  CIgcLogger logger(traffic);
  Fly(logger, traffic.traffic);

  const std::vector<std::string> lines = Lines(FlightFile());
  const int device = IndexOf(lines, "LXQWEXTDEVICE:LX1606,4711");
  ASSERT_GT(device, 0);
  EXPECT_EQ(lines[size_t(device - 1)], "HFFTYFRTYPE:Skarvel,Ventora Voviva");
  EXPECT_EQ(lines[size_t(device + 1)], "HFALGALTGPS:ELL");
  const int j = IndexOf(lines, "J020810WDI1115WVE");
  ASSERT_GT(j, 0);
  const std::vector<std::string> notes(lines.begin() + j + 1, lines.begin() + j + 5);
  EXPECT_EQ(notes, (std::vector<std::string>{"LXQWKESTRA:1.2,7.08,DD8F12,G", "LXQWKESTRA:COMPMODE,ON",
                                              "LXQWKESTRA:MODE,STEALTH", "LXQWKESTRA:NOTRACK,OFF"}));
  EXPECT_EQ(lines[size_t(j + 5)][0], 'B') << "then the first fix";
}

TEST_F(IgcDeviceRecords, WithoutDevicesTheHeaderHasNoDeviceNotes) {
  TrafficHost traffic;  // never connected
  traffic.traffic.SetCFlags(2);
  CIgcLogger logger(traffic);
  Fly(logger, traffic.traffic);
  const std::vector<std::string> lines = Lines(FlightFile());
  EXPECT_TRUE(Starting(lines, "LXQWEXTDEVICE").empty());
  EXPECT_TRUE(Starting(lines, "LXQWKESTRA").empty());
}

// Each report once, beside the B record of the fix it came with, however the
// traffic's per-fix pass falls beside the B step: in the program the Reader
// writes the B record, then the "Target" thread, at a lower priority, makes
// the pass when it gets the processor.
TEST_F(IgcDeviceRecords, EachReportIsWrittenOnceBesideTheBRecordOfItsFix) {
  for (const auto& [pass, name] : {std::pair{TrafficPass::kBeforeTheBRecord, "pass before the B record"},
                                    std::pair{TrafficPass::kAfterTheBRecord, "pass after the B record"},
                                    std::pair{TrafficPass::kLate, "pass every tenth second"}}) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(Host("Flights"));
    TrafficHost traffic;
    {
      CIgcLogger logger(traffic);
      Fly(logger, traffic.traffic, [&](int s) {
        if (s == 100) {
          // 300 m north and 400 m west: 500 m; atan2(300, -400) = 143.13 deg, + 540 = 323 (mod 360).
          traffic.traffic.UpdateTarget(Target(L'G', "DD8F12", 300, -400, 50));
          // No east offset: the north value is the distance, the direction -1.
          traffic.traffic.UpdateTarget(Target(L'I', "4B1234", 1200, kNone, -20));
          traffic.traffic.UpdateTarget(Target(L'G', "DDAAAA", 100, 100, 0, true));  // asks not to be tracked
        }
        // Updated again: 500 m south and 500 m east, 707 m; atan2(-500, 500) = -45 deg, + 540 = 495 -> 135.
        if (s == 200) traffic.traffic.UpdateTarget(Target(L'G', "DD8F12", -500, 500, 0));
        // Two reports before the next pass: each is the device's word on the target.
        if (s == 201) traffic.traffic.UpdateTarget(Target(L'G', "DD8F12", -400, 300, 10));
      }, pass);
    }
    const std::vector<std::string> lines = Lines(FlightFile());
    const std::vector<std::string> records = Starting(lines, "LMQV::R:");
    EXPECT_EQ(records, (std::vector<std::string>{"LMQV::R:GDD8F12,P,500,323,50", "LMQV::R:I4B1234,P,1200,-01,-20",
                                                  "LMQV::R:GDD8F12,P,707,135,0", "LMQV::R:GDD8F12,P,500,127,10"}));
    // The B record of the report's second stands before it, with only the
    // heartbeat between them.
    for (const auto& [record, second] : {std::pair{"LMQV::R:GDD8F12,P,500,323,50", "B100140"},
                                         std::pair{"LMQV::R:GDD8F12,P,707,135,0", "B100320"},
                                         std::pair{"LMQV::R:GDD8F12,P,500,127,10", "B100321"}}) {
      int b = IndexOf(lines, record);
      EXPECT_GT(b, 0) << record;
      if (b <= 0) continue;
      while (b > 0 && lines[size_t(b)][0] != 'B') --b;
      EXPECT_EQ(lines[size_t(b)].substr(0, 7), second) << record;
    }
  }
}

TEST_F(IgcDeviceRecords, TheVerticalAccelerationIsAnExtensionWhileTheInstrumentsReportIt) {
  TrafficHost host;
  CIgcLogger logger(host);
  Fly(logger, host.traffic, [](int s) {
    if (s == 0) GetInstrumentValues().SetAccelerationZ(1.234, 0, 1000);
    if (s == 100) GetInstrumentValues().SetAccelerationZ(-0.507, 0, 2000);
    if (s == 200) GetInstrumentValues().Clear();
  });
  const std::vector<std::string> lines = Lines(FlightFile());
  // FXA 36-38, GSP 39-43, TRT 44-46, ACZ 47-51.
  EXPECT_NE(IndexOf(lines, "I043638FXA3943GSP4446TRT4751ACZ"), -1);
  struct Case {
    const char* time;
    const char* acz;
  } cases[] = {{"B100050", "00123"}, {"B100150", "-0050"}, {"B100320", "99999"}};
  for (const Case& c : cases) {
    const std::vector<std::string> b = Starting(lines, c.time);
    ASSERT_EQ(b.size(), 1u) << c.time;
    ASSERT_EQ(b[0].size(), 51u) << b[0];
    EXPECT_EQ(b[0].substr(46, 5), c.acz) << b[0];
  }
}

TEST_F(IgcDeviceRecords, WithoutAccelerationTheFileHasNoAczColumn) {
  TrafficHost host;
  CIgcLogger logger(host);
  Fly(logger, host.traffic);
  const std::vector<std::string> lines = Lines(FlightFile());
  EXPECT_NE(IndexOf(lines, "I033638FXA3943GSP4446TRT"), -1);
}

}  // namespace
