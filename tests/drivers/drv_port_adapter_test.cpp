// The driver libraries' port extras: the line settings of the port text, the
// K6Bt adapter behind a "KBT" port, the line-error report and the step timer.
#include <gtest/gtest.h>

#include <termios.h>
#include <time.h>

#include "core/io/K6BtProtocol.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/CommErrorReport.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/framework/thread/StepTimer.h"
#include "tests/drivers/support/pty_pair.h"
#include "tests/input/support/tick_control.h"
#include "tests/support/idle_clock.h"
#include "tests/support/k6bt_adapter_sim.h"
#include "tests/support/temp_device_root.h"

namespace mvtest {
namespace {

class DrvPortExtras : public TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    ASSERT_GE(m_pty.Master(), 0);
    ASSERT_TRUE(m_pty.MapAs(L"COM5"));
    DrvK6BtPresence().Store(false);
  }
  void TearDown() override {
    DrvK6BtPresence().Store(false);
    TempDeviceRoot::TearDown();
  }
  tcflag_t LineFlags() const {
    const int fd = ::open(m_pty.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    termios tio{};
    tcgetattr(fd, &tio);
    ::close(fd);
    return tio.c_cflag;
  }
  PtyPair m_pty;
};

TEST(LineSettings, ParityDataAndStopBitsOfThePortText) {
  struct Case {
    const wchar_t* rest;
    bool valid;
    uint32_t flags;
  } cases[] = {
      {L",N,8,1,---", true, CS8},
      {L"", true, CS8},
      {L",E,7,2", true, PARENB | CS7 | CSTOPB},
      {L",O,8,1", true, PARENB | PARODD | CS8},
      {L",M,7,1", true, PARENB | PARODD | CMSPAR | CS7},
      {L",S,5,1.5", true, PARENB | CMSPAR | CS5 | CSTOPB},
      {L",X,8,1", false, 0},
      {L",N,9,1", false, 0},
      {L",N,8,3", false, 0},
  };
  for (const Case& c : cases) {
    uint32_t flags = 0;
    EXPECT_EQ(ParseLineSettings(c.rest, flags), c.valid) << c.rest;
    if (c.valid) EXPECT_EQ(flags, c.flags) << c.rest;
  }
}

// A pseudo-terminal keeps 8 bits without parity whatever it is told; the
// stop bits and the parity sense reach it.
TEST_F(DrvPortExtras, TheLineTakesTheSettingsOfThePortText) {
  {
    CDrvPort port;
    ASSERT_EQ(port.Open(L"COM5:9600,O,8,2"), 0);
    EXPECT_EQ(LineFlags() & (PARODD | CSTOPB), static_cast<tcflag_t>(PARODD | CSTOPB));
  }
  {
    CDrvPort port;
    ASSERT_EQ(port.Open(L"COM5:9600,N,8,1,---"), 0);
    EXPECT_EQ(LineFlags() & (PARODD | CSTOPB), 0u);
  }
  CDrvPort bad;
  EXPECT_EQ(bad.Open(L"COM5:9600,X,8,1"), kPortSetStateFailed);
}

TEST_F(DrvPortExtras, AKbtPortDetectsTheAdapterSetsItsSpeedAndDoublesA5) {
  K6BtAdapterSim sim(m_pty.Master());
  CDrvPort port;
  ASSERT_EQ(port.Open(L"KBT5:38400,N,8,1"), 0);
  EXPECT_TRUE(port.IsAdapterPort());
  EXPECT_TRUE(DrvK6BtPresence().IsPresent());
  EXPECT_EQ(sim.Speeds(), "4");
  uint32_t written = 0;
  ASSERT_EQ(port.Write("\x41\xA5\x42", 3, &written), 0);
  EXPECT_EQ(written, 3u);
  for (int i = 0; i < 500 && sim.Data().size() < 3; ++i) plat::Sleep(10);
  EXPECT_EQ(sim.Data(), "\x41\xA5\x42");
  EXPECT_EQ(sim.Raw().substr(4), "\x41\xA5\xA5\x42");
  // A speed change reopens the line; the adapter, present, gets the new speed.
  int old = 0;
  ASSERT_EQ(port.ChangeSerialSpeed(57600, &old), 0);
  EXPECT_EQ(old, 38400);
  for (int i = 0; i < 500 && sim.Speeds().size() < 2; ++i) plat::Sleep(10);
  EXPECT_EQ(sim.Speeds(), "45");
  // Keep-awake after ten seconds.
  AdvanceTicks(k6bt::kProbeIntervalMs + 1);
  EXPECT_TRUE(port.PollAdapter());
  for (int i = 0; i < 500 && sim.KeepAlives() < 1; ++i) plat::Sleep(10);
  EXPECT_EQ(sim.KeepAlives(), 1);
}

TEST_F(DrvPortExtras, APlainComPortNeverTalksToAnAdapter) {
  K6BtAdapterSim sim(m_pty.Master());
  CDrvPort port;
  ASSERT_EQ(port.Open(L"COM5:38400"), 0);
  uint32_t written = 0;
  ASSERT_EQ(port.Write("\xA5", 1, &written), 0);
  for (int i = 0; i < 500 && sim.Raw().empty(); ++i) plat::Sleep(10);
  plat::Sleep(20);
  EXPECT_EQ(sim.Raw(), "\xA5");
  EXPECT_EQ(sim.Identifies(), 0);
}

TEST(CommErrorReport, TheSameErrorEverySecondForThirtySecondsGivesThreeLines) {
  CCommErrorReport report;
  std::vector<std::string> lines;
  for (int second = 0; second < 30; ++second) {
    const std::string line = report.Check(commerr::kFrame, 3, 0);
    if (!line.empty()) lines.push_back(line);
    // A little under a second: the real time the loop itself takes (the clock
    // moves on with it) must not tip a 10 s boundary.
    AdvanceTicks(990);
  }
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "  cce: 0x8, cnt: 0, in: 3, out: 0");
  EXPECT_EQ(lines[1], "  cce: 0x8, cnt: 10, in: 3, out: 0");
  EXPECT_EQ(lines[2], "  cce: 0x8, cnt: 10, in: 3, out: 0");
  // Another error is reported at once; no error, nothing.
  EXPECT_FALSE(report.Check(commerr::kOverrun, 0, 0).empty());
  EXPECT_TRUE(report.Check(0, 0, 0).empty());
}

TEST(StepTimer, OnlyWorkOfSixHundredMillisecondsOrMoreIsLogged) {
  struct Case {
    uint32_t elapsed;
    int64_t cpu;
    const char* line;
  } cases[] = {
      {2000, 10, ""},  // waiting, not working
      {700, 650, "THRD [TesDev], elapsed 700 ms, thread 650 ms"},
      {700, -1, "THRD [TesDev], elapsed 700 ms, thread ???"},
      {500, -1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CStepTimer::FormatLine(L"TesDev", c.elapsed, c.cpu, 600), c.line);
  // A step that really works that long, timed at the real pace.
  IdleClockRealPace realPace;
  CStepTimer timer;
  timer.Start();
  timespec start{}, now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  volatile uint64_t sink = 0;
  do {
    for (int i = 0; i < 100000; ++i) sink = sink + static_cast<uint64_t>(i);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  } while ((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000 < 620);
  EXPECT_EQ(timer.End(L"Work").rfind("THRD [Work], elapsed ", 0), 0u);
}

}  // namespace
}  // namespace mvtest
