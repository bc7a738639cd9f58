// The simulator's line outlives a host's session: a host that closes its port
// and opens it again (the driver behind a variometer does) finds the recorder.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "drivers/norvik/link/NorvikProtocol.h"
#include "tools/recorder-sim/norvik/NorvikSimulator.h"
#include "tools/recorder-sim/line/SimLine.h"

namespace {

// One session: open the port, ask for a sync, read the answer, close.
int SyncOnce(const std::string& device) {
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) return -1;
  termios tio{};
  tcgetattr(fd, &tio);
  cfmakeraw(&tio);
  tcsetattr(fd, TCSANOW, &tio);
  const uint8_t syn = nvk::kSyn;
  int answer = -1;
  if (write(fd, &syn, 1) == 1) {
    pollfd p{fd, POLLIN, 0};
    uint8_t byte = 0;
    if (poll(&p, 1, 5000) > 0 && read(fd, &byte, 1) == 1) answer = byte;
  }
  close(fd);
  return answer;
}

TEST(NorvikSimLine, ServesSessionAfterSession) {
  CSimLine line;
  std::string error;
  ASSERT_TRUE(line.Open(error)) << error;
  CNorvikSimulator sim({});
  sim.Start(line.Master());
  for (int session = 0; session < 3; ++session) {
    EXPECT_EQ(SyncOnce(line.SlavePath()), nvk::kAck) << session;
    // The host has closed its port: the line must not hang up on the simulator.
    pollfd p{line.Master(), 0, 0};
    EXPECT_EQ(poll(&p, 1, 0) > 0 ? p.revents & POLLHUP : 0, 0) << session;
  }
  sim.Stop();
}

}  // namespace
