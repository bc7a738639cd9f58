// The device manager: detection over the table, the current instrument, the
// values it publishes, the command queue and the pilot's changes.
#include "input/device/DeviceManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "input/InputSettings.h"
#include "input/device/DeviceHooks.h"
#include "input/device/DeviceSettings.h"
#include "input/device/windows/WindowLayerDeviceWindows.h"
#include "input/nmea/NmeaSentence.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "tests/input/support/capture_output.h"
#include "tests/input/support/nmea_player.h"
#include "tests/input/support/tick_control.h"

using mvtest::WithChecksum;

namespace {
// A scripted instrument: the test sets what ParseSentence and Step return, and the counters show
// which calls the manager passed on to this slot.
struct FakeDevice : CGpsDevice {
  FakeDevice() : CGpsDevice(L"fake", L"", L"Fake") {}
  bool answer = false;
  bool present = true;
  int parsed = 0;
  int steps = 0;
  std::vector<int> codes;
  SDeviceValues next;
  bool change = false;
  // The call is counted first, whatever the outcome. Return value and changed flag are
  // independent, so a sentence can alter values without being claimed by this instrument, which
  // the value tests rely on.
  bool ParseSentence(const CNmeaSentence&, bool, bool& changed) override {
    ++parsed;
    changed = change;
    if (change) m_values = next;
    return answer;
  }
  // Returning false plays an instrument that has gone quiet. In automatic mode the manager then
  // drops it; a slot fixed in the settings stays current.
  bool Step(int, bool) override {
    ++steps;
    return present;
  }
  void NotifySettings(int code, uint32_t) override { codes.push_back(code); }
};

struct VolumeHooks : CDeviceProgramHooks {
  std::vector<int32_t> set;
  void SetSystemVolume(int32_t percent) override { set.push_back(percent); }
};

class DeviceManagerTest : public ::testing::Test {
 protected:
  // The settings must exist before a test builds a manager, because its constructor reads hwIndex
  // from them. The window is a real one, so posted messages can be read back from its queue.
  void SetUp() override {
    CreateGlobalSettings();
    SetDeviceWindows(&WindowLayerDeviceWindows());
    plat::WNDCLASS wc;
    wc.lpfnWndProc = plat::DefWindowProc;
    wc.lpszClassName = L"DeviceManagerTestWindow";
    plat::RegisterClass(wc);
    window = plat::CreateWindowEx(0, L"DeviceManagerTestWindow", L"", plat::WS_POPUP, 0, 0, 10, 10, nullptr, 0);
  }
  // Hooks installed by a test are locals of its body, so the global pointer is cleared before
  // another test could call through it.
  void TearDown() override {
    plat::DestroyWindow(window);
    SetDeviceWindows(nullptr);
    DeleteGlobalSettings();
    SetDeviceProgramHooks(nullptr);
  }
  // Fakes in slots 2 and 5 (slot 2 is empty in the real table).
  CDeviceManager::Slots Fakes() {
    // Ownership moves into the slots and on to the manager; first and second only borrow. They are
    // valid while that manager lives, and a second call to Fakes would redirect them.
    CDeviceManager::Slots slots;
    auto a = std::make_unique<FakeDevice>();
    auto b = std::make_unique<FakeDevice>();
    first = a.get();
    second = b.get();
    slots[2] = std::move(a);
    slots[5] = std::move(b);
    return slots;
  }
  CNmeaSentence Sentence(const std::string& body) {
    CNmeaSentence s;
    const std::string line = WithChecksum(body);
    s.Set(line.data(), static_cast<int>(line.size()));
    return s;
  }
  // The presence messages posted to the window, as (wParam, lParam).
  std::vector<std::pair<int, int>> Posted(plat::UINT message) {
    // Reading also removes, so each call reports only what was posted since the previous one. The
    // equal lower and upper bound leaves messages of other kinds in the queue.
    std::vector<std::pair<int, int>> out;
    plat::MSG msg;
    while (plat::PeekMessage(&msg, window, message, message, plat::PM_REMOVE))
      out.emplace_back(static_cast<int>(msg.wParam), static_cast<int>(msg.lParam));
    return out;
  }
  plat::HWND window = nullptr;
  FakeDevice* first = nullptr;
  FakeDevice* second = nullptr;
};
}  // namespace

TEST_F(DeviceManagerTest, TableAndIndexRules) {
  CDeviceManager manager;
  EXPECT_EQ(manager.GetCurrentIndex(), -1);
  for (int slot : {1, 2, 3, 4, 18}) EXPECT_EQ(manager.GetDevice(slot), nullptr) << slot;
  EXPECT_EQ(manager.GetDevice(22), nullptr);
  EXPECT_EQ(manager.GetDevice(-1), nullptr);
  EXPECT_EQ(manager.GetDevice(5)->GetTypeText(), L"LX160x");
  EXPECT_EQ(manager.GetDevice(19)->GetName(), L"NORVIK V7,S7,S8x,S10x");
  EXPECT_EQ(manager.GetDevice(21)->GetTypeText(), L"ClearNav CNv");
  EXPECT_EQ(manager.GetDevice(6)->GetDriverName(), L"CEQEL.DLL");
  EXPECT_STREQ(manager.GetDevice(0)->GetClassName(), L"CGpsDevice");
  // An empty slot (18) and an index past the table (22) are both refused with -1; a filled slot
  // returns its own index.
  EXPECT_EQ(manager.SetIndex(18), -1);
  EXPECT_EQ(manager.SetIndex(22), -1);
  EXPECT_EQ(manager.SetIndex(19), 19);
  EXPECT_EQ(manager.GetCurrentIndex(), 19);

  // The fixed slot is read at construction, so each setting needs a new manager. One that names an
  // empty slot ends as -1, the same as no choice.
  g_settings->hardware.hwIndex = 8;
  CDeviceManager fixed;
  EXPECT_EQ(fixed.GetCurrentIndex(), 8);
  g_settings->hardware.hwIndex = 3;  // an empty slot
  CDeviceManager empty;
  EXPECT_EQ(empty.GetCurrentIndex(), -1);
}

TEST_F(DeviceManagerTest, DetectionSettlesOnTheFirstDialectAndReportsIt) {
  CDeviceManager manager(Fakes());
  manager.RegisterWindow(window);
  // With nothing detected, the sentence is offered to both fakes. Neither claims it, so the index
  // stays -1 and both counters go to 1.
  manager.OnSentence(Sentence("$GPRMC,011459.00,A,3600.127,S,14620.812,E,10.0,38.0,281010,,"));
  EXPECT_EQ(manager.GetCurrentIndex(), -1);
  EXPECT_EQ(first->parsed, 1);
  EXPECT_EQ(second->parsed, 1);
  manager.Step(0);
  EXPECT_EQ(first->steps, 1);  // every instrument probes while nothing is detected
  EXPECT_EQ(second->steps, 1);

  second->answer = true;
  manager.OnSentence(Sentence("$LXWP1,1600,4711,1.2"));
  EXPECT_EQ(manager.GetCurrentIndex(), 5);
  // The pair holds the event and the slot: 1 with 5 when slot 5 is found, 2 with 5 when it is lost
  // below.
  EXPECT_EQ(Posted(device_msg::kInstrumentPresence), (std::vector<std::pair<int, int>>{{1, 5}}));
  // Slot 2 comes first in the table and would now claim the sentence. Its count stays at 2 while
  // slot 5 goes to 3, which proves that detection is over.
  first->answer = true;  // later sentences go to slot 5 only
  manager.OnSentence(Sentence("$LXWP1,1600,4711,1.2"));
  EXPECT_EQ(first->parsed, 2);
  EXPECT_EQ(second->parsed, 3);
  manager.Step(0);
  EXPECT_EQ(first->steps, 1);

  // Lost in automatic mode: reported, and detection starts again.
  second->present = false;
  manager.Step(0);
  EXPECT_EQ(manager.GetCurrentIndex(), -1);
  EXPECT_EQ(Posted(device_msg::kInstrumentPresence), (std::vector<std::pair<int, int>>{{2, 5}}));
  // Slot 0 holds no fake here, and setting it directly posts no presence message.
  manager.SetCurrent(0);
  EXPECT_TRUE(Posted(device_msg::kInstrumentPresence).empty());
}

// Without the window layer (a program or a tool without screens) detection
// still works and nothing is posted or kept.
TEST_F(DeviceManagerTest, WithoutTheWindowLayerNothingIsPosted) {
  SetDeviceWindows(nullptr);
  CDeviceManager manager(Fakes());
  manager.RegisterWindow(window);
  second->answer = true;
  manager.OnSentence(Sentence("$LXWP1,1600,4711,1.2"));
  EXPECT_EQ(manager.GetCurrentIndex(), 5);
  // Bringing the layer back separates two cases: a window dropped at registration and one merely
  // skipped when posting. Detection is already settled, so the loss in Step is the event that
  // would have shown up.
  SetDeviceWindows(&WindowLayerDeviceWindows());
  manager.OnSentence(Sentence("$LXWP1,1600,4711,1.2"));
  second->present = false;
  manager.Step(0);
  EXPECT_TRUE(Posted(device_msg::kInstrumentPresence).empty()) << "the window was never registered";
  manager.UnregisterAll();
}

TEST_F(DeviceManagerTest, AFixedSlotStaysCurrentWhenTheInstrumentIsQuiet) {
  // The index has to be set before the manager is built. Step then gets false from the instrument,
  // which in automatic mode would reset the index to -1.
  g_settings->hardware.hwIndex = 5;
  CDeviceManager manager(Fakes());
  second->present = false;
  manager.Step(0);
  EXPECT_EQ(manager.GetCurrentIndex(), 5);
}

TEST_F(DeviceManagerTest, ValuesReachTheProgramOnlyWithDeviceToPocket) {
  CDeviceManager manager(Fakes());
  manager.RegisterWindow(window);
  manager.SetIndex(5);
  second->change = true;
  second->next.mc = 1.5;
  // The fake changes its values but does not claim the sentence; for the current slot the changed
  // flag alone is enough to publish them.
  manager.OnSentence(Sentence("$LXWP2,1.5,1.0,0"));
  SDeviceValues values;
  manager.GetValues(values);
  EXPECT_EQ(values.mc, 1.5);
  EXPECT_EQ(Posted(device_msg::kInstrumentValues), (std::vector<std::pair<int, int>>{{3, -16384}}));

  // The switch takes effect on the same manager without a rebuild. The instrument itself now holds
  // 2.5, but the published copy keeps 1.5 and no message follows.
  g_settings->hardware.deviceToPocket = false;
  second->next.mc = 2.5;
  manager.OnSentence(Sentence("$LXWP2,2.5,1.0,0"));
  manager.GetValues(values);
  EXPECT_EQ(values.mc, 1.5);
  EXPECT_TRUE(Posted(device_msg::kInstrumentValues).empty());
}

TEST_F(DeviceManagerTest, PilotChangesGoToTheCurrentInstrumentWithPocketToDevice) {
  CDeviceManager manager(Fakes());
  // No instrument is current yet, so the code reaches neither the fake in slot 5 nor its list,
  // even though pocketToDevice is on.
  manager.NotifyDevice(169, 0);
  EXPECT_TRUE(second->codes.empty());
  manager.SetIndex(5);
  manager.NotifyDevice(209, 0x1000);
  EXPECT_EQ(second->codes, std::vector<int>{209});
  g_settings->hardware.pocketToDevice = false;
  manager.NotifyDevice(169, 0);
  EXPECT_EQ(second->codes, std::vector<int>{209});
}

TEST_F(DeviceManagerTest, AnUnsetVolumeLeavesTheSpeakerAlone) {
  VolumeHooks hooks;
  SetDeviceProgramHooks(&hooks);
  CDeviceManager manager(Fakes());
  // -16384 marks the setting as unset and must not reach the speaker as a percentage. No
  // instrument is current in this test, so the volume goes out without one.
  SetSpeakerVolumeSetting(-16384);
  manager.NotifyDevice(169, 0);
  EXPECT_TRUE(hooks.set.empty());
  SetSpeakerVolumeSetting(40);
  manager.NotifyDevice(169, 0);
  EXPECT_EQ(hooks.set, std::vector<int32_t>{40});
}

TEST_F(DeviceManagerTest, CommandQueueSendsOnePerStepAtItsPace) {
  CUnitConverter units;
  // The queue needs active units to send. The pointer refers to a local, so it must be null again
  // before this test returns; the last part does that as its own step.
  g_activeUnits = &units;
  mvtest::CaptureOutput output;
  CDeviceManager manager(Fakes());
  // CMD0 to CMD8 are accepted; CMD9 to CMD11 find the queue full and are refused, leaving the
  // waiting entries untouched.
  for (int i = 0; i < 12; ++i) manager.QueueInstrumentCommand("CMD" + std::to_string(i) + "\r\n");
  EXPECT_EQ(manager.GetPendingCommands(), 9);  // one entry always stays free
  EXPECT_FALSE(manager.QueueInstrumentCommand("LATE\r\n"));
  EXPECT_FALSE(manager.QueueInstrumentCommand(std::string(20, 'x')));
  manager.Step(0);
  manager.Step(0);  // too soon after the first
  EXPECT_EQ(output.Take(), std::vector<std::string>{"CMD0\r\n"});
  mvtest::AdvanceTicks(50);
  manager.Step(0);
  EXPECT_EQ(output.Take(), std::vector<std::string>{"CMD1\r\n"});
  g_activeUnits = nullptr;  // without units an entry is dropped unsent
  mvtest::AdvanceTicks(50);
  manager.Step(0);
  EXPECT_TRUE(output.Take().empty());
  // Of nine entries two were sent and one was dropped, which leaves 6: a drop uses up its entry,
  // so it is not tried again once units return.
  EXPECT_EQ(manager.GetPendingCommands(), 6);
}

// Sentences on the Reader thread while the UI thread steps, notifies and
// switches the instrument: the manager's lock keeps the instruments whole
// (run under ThreadSanitizer).
TEST_F(DeviceManagerTest, ReaderAndUiThreadsShareTheInstruments) {
  mvtest::CaptureOutput output;
  CDeviceManager manager;
  const std::vector<std::string> bodies = {"$LXWP1,1600,4711,1.2", "$LXWP2,1.5,1.1,5,,,,50", "$LXWP3,100,0,3,4,0,25,5,1,0,100,0,,0",
                                           "$LXWP5,1,2,1,300,500,1000,3000,2000,2,2,10,,0", "$PCAID,N,812,0,0", "!w,,,,,,,2500,215,,,20"};
  std::vector<CNmeaSentence> sentences;
  // All sentences are built before the thread starts, so the reader only reads the vector and
  // needs no lock for it.
  for (const std::string& body : bodies) sentences.push_back(Sentence(body));
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    for (int i = 0; i < 2000; ++i) manager.OnSentence(sentences[static_cast<size_t>(i) % sentences.size()]);
    stop = true;
  });
  int i = 0;
  while (!stop) {
    manager.Step(0);
    manager.NotifyDevice(169, 0);
    // Turns 1 and 2 select slot 5 and turn 3 goes back to -1, so the reader keeps crossing between
    // the detection path and the single-instrument path while the index changes under it.
    manager.SetIndex(++i % 3 == 0 ? -1 : 5);
  }
  reader.join();
  // No value is compared, since the interleaving differs from run to run. Failure shows as a
  // crash, a hang or a sanitizer report.
  SUCCEED();
}

TEST_F(DeviceManagerTest, InstrumentValuesGoToThePolarAndTheQnhCorrection) {
  // The correction is the instrument's offset less the program's own: 25 - 10 = 15.
  // GetQnhCorrection must return the same number as the stored setting.
  g_settings->flightProps.altOffset = 10;
  SDeviceValues values;
  values.mc = 2.5;
  values.ballast = 1.2;
  values.altitudeOffset = 25;
  ApplyInstrumentValues(values);
  EXPECT_EQ(g_settings->polar.mc, 2.5);
  EXPECT_EQ(g_settings->polar.bugs, 0);  // unset: left alone
  EXPECT_NEAR(g_settings->polar.GetLoad(CGliderPolar::kLoadRatio), 1.2, 1e-12);
  EXPECT_EQ(g_settings->flightProps.qnh, 15);
  EXPECT_EQ(GetQnhCorrection(), 15);
}
