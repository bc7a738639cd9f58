// The driver libraries' serial port on a pseudo-terminal.
#include <gtest/gtest.h>

#include "drivers/framework/port/DrvPort.h"
#include "tests/drivers/support/pty_pair.h"
#include "tests/support/temp_device_root.h"

namespace mvtest {
namespace {

class DrvPortTest : public TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    ASSERT_GE(m_pty.Master(), 0);
    ASSERT_TRUE(m_pty.MapAs(L"COM5"));
  }
  PtyPair m_pty;
};

TEST_F(DrvPortTest, BytesTravelBothWaysAndReadsComeBackWithoutInput) {
  CDrvPort port;
  ASSERT_EQ(port.Open(L"COM5:19200"), 0);
  uint32_t written = 0;
  ASSERT_EQ(port.Write("\x16\x02\xC4", 3, &written), 0);
  EXPECT_EQ(written, 3u);
  EXPECT_EQ(m_pty.ReadMaster(2000), "\x16\x02\xC4");
  char buf[16];
  uint32_t got = 99;
  EXPECT_EQ(port.Read(buf, sizeof buf, &got, 10), 0);
  EXPECT_EQ(got, 0u);
  ASSERT_EQ(write(m_pty.Master(), "\x06", 1), 1);
  ASSERT_EQ(port.Read(buf, sizeof buf, &got, 5000), 0);
  EXPECT_EQ(std::string(buf, got), "\x06");
}

TEST_F(DrvPortTest, ChangeSerialSpeedKeepsTheRestOfThePortText) {
  CDrvPort port;
  ASSERT_EQ(port.Open(L"COM5:9600,N,8,1,---"), 0);
  int old = 0;
  EXPECT_EQ(port.ChangeSerialSpeed(57600, &old), 0);
  EXPECT_EQ(old, 9600);
  EXPECT_EQ(port.GetPortText(), L"COM5:57600,N,8,1,---");
  EXPECT_EQ(port.ChangeSerialSpeed(12345, &old), kPortSetStateFailed);
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(DrvPortTest, UnknownPortsAndAHungUpLineFail) {
  CDrvPort port;
  EXPECT_EQ(port.Open(L"COM77:19200"), kPortOpenFailed);
  EXPECT_EQ(port.Open(L"NOCOLON"), kPortOpenFailed);
  char buf[4];
  uint32_t got = 0;
  EXPECT_EQ(port.Read(buf, sizeof buf, &got, 0), kPortNotOpen);
  ASSERT_EQ(port.Open(L"COM5:19200"), 0);
  m_pty.CloseMaster();
  EXPECT_LT(port.Read(buf, sizeof buf, &got, 5000), 0);
}

}  // namespace
}  // namespace mvtest
