// A port behind the K6Bt Bluetooth adapter, against an adapter simulator on a
// pseudo-terminal: detection, speed, keep-awake and the doubled 0xA5.
#include "input/port/KbtPort.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/io/K6BtProtocol.h"
#include "input/InputSettings.h"
#include "input/instrument/K6BtAnswer.h"
#include "input/port/CreatePort.h"
#include "tests/input/support/pty_pair.h"
#include "tests/input/support/tick_control.h"
#include "tests/support/k6bt_adapter_sim.h"

namespace {
using mvtest::AdvanceTicks;
using Answer = mvtest::K6BtAdapterSim::Answer;

class KbtPort : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(pty.Master(), 0);
    SInputSettings settings;
    settings.portDevices = {{L"COM7:", std::wstring(pty.SlavePath().begin(), pty.SlavePath().end())}};
    SetInputSettings(settings);
    GetK6BtPresence().Store(false);
  }
  void TearDown() override {
    GetK6BtPresence().Store(false);
    SetInputSettings(SInputSettings{});
  }
  // Waits until the simulator has seen `bytes` raw bytes.
  static bool WaitRaw(const mvtest::K6BtAdapterSim& sim, size_t bytes) {
    for (int i = 0; i < 500 && sim.Raw().size() < bytes; ++i) plat::Sleep(10);
    return sim.Raw().size() >= bytes;
  }
  static void Write(CPort& port, const std::string& bytes) {
    int written = 0;
    ASSERT_EQ(port.Write(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), written), 0);
    EXPECT_EQ(written, static_cast<int>(bytes.size()));
  }

  mvtest::PtyPair pty;
};

TEST_F(KbtPort, OpeningSetsTheSpeedDetectsTheAdapterAndDoublesA5) {
  mvtest::K6BtAdapterSim sim(pty.Master());
  std::unique_ptr<CPort> port = CreatePort(nullptr, L"KBT7:38400,N,8,1", 0);
  ASSERT_NE(dynamic_cast<CKbtPort*>(port.get()), nullptr);
  ASSERT_EQ(port->Open(L"KBT7:38400,N,8,1", 0), 0);
  EXPECT_EQ(port->GetPortText().rfind(L"COM7:38400,N,8,1", 0), 0u);
  EXPECT_TRUE(GetK6BtPresence().IsPresent());
  EXPECT_EQ(sim.Speeds(), "4");
  EXPECT_EQ(sim.Identifies(), 1);
  Write(*port, "\x41\xA5\x42");
  ASSERT_TRUE(WaitRaw(sim, 4 + 4));
  EXPECT_EQ(sim.Raw().substr(4), "\x41\xA5\xA5\x42");
  EXPECT_EQ(sim.Data(), "\x41\xA5\x42");
}

TEST_F(KbtPort, WithoutTheAdapterDataGoesOutUnchangedAndASlowSpeedSendsNoCommand) {
  mvtest::K6BtAdapterSim sim(pty.Master(), Answer::kNone);
  CKbtPort port(0);
  ASSERT_EQ(port.Open(L"KBT7:1200,N,8,1", 0), 0);
  EXPECT_FALSE(GetK6BtPresence().IsPresent());
  EXPECT_EQ(sim.Speeds(), "");
  Write(port, "\x41\xA5\x42");
  ASSERT_TRUE(WaitRaw(sim, 2 + 3));
  EXPECT_EQ(sim.Raw(), std::string("\xA5\x10\x41\xA5\x42", 5));
}

TEST_F(KbtPort, AnAnswerWithoutTheBytesAfterItIsNotTakenForTheAdapter) {
  mvtest::K6BtAdapterSim sim(pty.Master(), Answer::kTooShort);
  CKbtPort port(0);
  ASSERT_EQ(port.Open(L"KBT7:9600,N,8,1", 0), 0);
  EXPECT_EQ(sim.Identifies(), 1);
  EXPECT_FALSE(GetK6BtPresence().IsPresent());
}

TEST_F(KbtPort, PollKeepsTheAdapterAwakeAndItsPresenceLastsWhileSentencesCome) {
  mvtest::K6BtAdapterSim sim(pty.Master());
  CKbtPort port(0);
  ASSERT_EQ(port.Open(L"KBT7:19200,N,8,1", 0), 0);
  ASSERT_TRUE(GetK6BtPresence().IsPresent());
  port.Poll();
  EXPECT_EQ(sim.KeepAlives(), 0);  // the probe was just now
  AdvanceTicks(k6bt::kProbeIntervalMs + 1);
  port.Poll();
  ASSERT_TRUE(WaitRaw(sim, 2 + 2 + 2));
  EXPECT_EQ(sim.KeepAlives(), 1);
  // A "$PK6BT" sentence is a sign of life; 21 s without one the adapter is gone.
  // The counter runs on in real time too: half a second of slack for a loaded machine.
  MarkK6BtAnswer();
  AdvanceTicks(k6bt::kPresenceMs - 500);
  port.Poll();
  EXPECT_TRUE(GetK6BtPresence().IsPresent());
  AdvanceTicks(1000);
  port.Poll();
  EXPECT_FALSE(GetK6BtPresence().IsPresent());
  // A second open of the open port probes again only after ten seconds.
  ASSERT_EQ(port.Open(L"KBT7:19200,N,8,1", 0), 0);
  EXPECT_EQ(sim.Identifies(), 1);
}

TEST(K6BtProtocol, SpeedDigitsAndTheAnswerWindow) {
  const std::pair<int, char> speeds[] = {{2400, '0'}, {4800, '1'}, {9600, '2'}, {19200, '3'},
                                         {38400, '4'}, {57600, '5'}, {115200, '6'}, {1200, 0}, {14400, 0}};
  for (const auto& [baud, digit] : speeds) EXPECT_EQ(k6bt::SpeedDigit(baud), digit) << baud;
  // The answer split across reads, with noise before it.
  CK6BtAnswerScanner scanner;
  const std::string stream = std::string("$GPRMC,1,2,3,4,5,6,7") + std::string("\xA5\x00K6Bt", 6) + "v1.2\r\n";
  bool found = false;
  for (size_t at = 0; at < stream.size() && !found;) {
    const int count = std::min<int>(scanner.GetRoom(), 5);
    std::memcpy(scanner.GetFree(), stream.data() + at, static_cast<size_t>(count));
    at += static_cast<size_t>(count);
    found = scanner.Take(count);
  }
  EXPECT_TRUE(found);
}

}  // namespace
