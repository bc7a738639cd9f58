// The driver libraries' serial port on a pseudo-terminal.
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <thread>

#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/framework/port/DrvReceiveQueue.h"
#include "drivers/framework/port/DrvSerialThread.h"
#include "platform/os/system/line_speed.h"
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

// 28 800 and 14 400 have no termios name; the line still runs at them.
TEST_F(DrvPortTest, TheLineRunsAtEveryRateAReceiverUses) {
  CDrvPort port;
  ASSERT_EQ(port.Open(L"COM5:28800"), 0);
  EXPECT_EQ(plat::GetLineSpeed(m_pty.Master()), 28800);
  for (int rate : {9600, 14400, 115200, 28800, 4800}) {
    int old = 0;
    ASSERT_EQ(port.ChangeSerialSpeed(rate, &old), 0) << rate;
    EXPECT_EQ(plat::GetLineSpeed(m_pty.Master()), rate);
  }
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

// Bytes the device sends while nobody reads, in pieces of its own.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

std::string ReadAll(CDrvPort& port, size_t size) {
  std::string out;
  char buf[700];
  uint32_t got = 0;
  while (out.size() < size && port.Read(buf, sizeof buf, &got, 5000) == 0 && got > 0) out.append(buf, got);
  return out;
}

class DrvPortReader : public DrvPortTest {
 protected:
  void SetUp() override {
    DrvPortTest::SetUp();
    DrvLogOpen(L"\\TMP\\PORT.LOG");
  }
  void TearDown() override {
    DrvLogOpen(L"");
    DrvPortTest::TearDown();
  }
  size_t ThreadLines() const {
    const std::string log = ReadHostFile("TMP/PORT.LOG");
    size_t n = 0;
    for (size_t at = log.find("Serial thread created"); at != std::string::npos; at = log.find("Serial thread created", at + 1))
      ++n;
    return n;
  }
};

// The reader is made at the first open and lives through a change of rate;
// a port with a buffer of its own reads the line itself.
TEST_F(DrvPortReader, OneReaderFromOpenToCloseAndNoneForAPolledPort) {
  {
    CDrvPort polled(10240);
    ASSERT_EQ(polled.Open(L"COM5:19200"), 0);
    EXPECT_FALSE(polled.IsThreaded());
  }
  EXPECT_EQ(ThreadLines(), 0u);
  CDrvPort port;
  ASSERT_EQ(port.Open(L"COM5:9600"), 0);
  int old = 0;
  ASSERT_EQ(port.ChangeSerialSpeed(57600, &old), 0);
  EXPECT_EQ(ThreadLines(), 1u);
  const std::string sent = Pattern(3000);
  ASSERT_EQ(write(m_pty.Master(), sent.data(), sent.size()), ssize_t(sent.size()));
  EXPECT_EQ(ReadAll(port, sent.size()), sent);
  port.Close();
  ASSERT_EQ(port.Open(L"COM5:9600"), 0);
  EXPECT_EQ(ThreadLines(), 2u);
}

// A protocol that reads a byte at a time, then a block, with and without a
// wait: a read that finds nothing queued takes the line itself. Then it
// stops reading until the device has sent everything, which the reader takes
// into the queue meanwhile; the reads after that take the queue first. Every
// byte comes once, in order.
TEST_F(DrvPortReader, ReadsOfEverySizeWithAndWithoutWaitingGetEveryByteInOrder) {
  CDrvPort port;
  ASSERT_EQ(port.Open(L"COM5:115200"), 0);
  const std::string sent = Pattern(40000);
  std::thread device([&] {
    const int fd = m_pty.Master();
    for (size_t at = 0; at < sent.size();) {
      struct pollfd p {fd, POLLOUT, 0};
      if (poll(&p, 1, 5000) <= 0) return;  // nobody takes the line
      const ssize_t n = write(fd, sent.data() + at, std::min<size_t>(97, sent.size() - at));
      if (n <= 0) return;
      at += size_t(n);
    }
  });
  const uint32_t sizes[] = {1, 3, 700, 1, 64}, waits[] = {10, 0, 10, 10, 0};
  std::string got;
  char buf[700];
  const auto readUpTo = [&](size_t size) {
    for (size_t i = 0; got.size() < size; ++i) {
      uint32_t n = 0;
      if (port.Read(buf, std::min<uint32_t>(sizes[i % 5], uint32_t(size - got.size())), &n, waits[i % 5]) != 0) return;
      if (n == 0 && (port.Read(buf, 1, &n, 5000) != 0 || n == 0)) return;
      got.append(buf, n);
    }
  };
  readUpTo(1000);
  device.join();
  readUpTo(sent.size());
  EXPECT_EQ(got.size(), sent.size());
  EXPECT_TRUE(got == sent);
}

// Far more than the queue holds, sent at once while the taker is slow: the
// reader waits for room, so every byte arrives, in order.
TEST_F(DrvPortReader, AFullQueueHoldsTheLineBackInsteadOfDroppingBytes) {
  CDrvPort line(1);
  ASSERT_EQ(line.Open(L"COM5:115200"), 0);
  CDrvReceiveQueue queue(64);
  CDrvSerialThread reader(line, queue);
  ASSERT_EQ(reader.Start(), 1);
  const std::string sent = Pattern(20000);
  std::thread device([&] {
    const int fd = m_pty.Master();
    for (size_t at = 0; at < sent.size();) {
      const ssize_t n = write(fd, sent.data() + at, std::min<size_t>(4096, sent.size() - at));
      if (n <= 0) return;
      at += size_t(n);
    }
  });
  std::string got;
  char buf[16];
  uint32_t n = 0;
  while (got.size() < sent.size() && queue.Take(buf, sizeof buf, &n, 5000) == 0 && n > 0) got.append(buf, n);
  device.join();
  reader.Stop();
  EXPECT_EQ(got.size(), sent.size());
  EXPECT_TRUE(got == sent);
}

}  // namespace
}  // namespace mvtest
