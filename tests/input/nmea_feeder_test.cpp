// The feeder against a line nobody reads for a while: the program under test
// may be busy (a start-up, a loaded machine) and the played log must neither
// be lost nor cost the feeder a busy loop while it waits.
#include "input/feeder/NmeaFeeder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/input/support/pty_pair.h"

namespace {
std::vector<std::string> ManyLines(size_t count) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < count; ++i)
    lines.push_back("$GPTXT,01,01,02,line " + std::to_string(i) + " of a log far longer than the line holds*00\r\n");
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line;
  return all;
}
}  // namespace

TEST(NmeaFeeder, AFullLineWaitsForItsReaderWithoutRetryingAndLosesNothing) {
  CNmeaFeeder feeder;
  ASSERT_TRUE(feeder.Open());
  const std::vector<std::string> lines = ManyLines(3000);
  SFeederOptions options;
  options.speed = 0;  // as fast as the line takes it
  ASSERT_TRUE(feeder.Start(lines, options));
  ASSERT_TRUE(mvtest::WaitFor([&] { return feeder.GetStats().waits > 0; }));

  // Nobody reads for half a second: a feeder that tries the full line again
  // every few milliseconds wakes a hundred times meanwhile, one that waits
  // for room only at its stop check.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_LT(feeder.GetStats().waits, 20u);

  const int fd = ::open(feeder.GetDevicePath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const std::string expected = Joined(lines);
  std::string received;
  const bool all = mvtest::WaitFor([&] { return received.size() >= expected.size(); }, [&] {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) return;
    char block[4096];
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n > 0) received.append(block, static_cast<size_t>(n));
  }, 60);
  ::close(fd);
  feeder.Wait();
  ASSERT_TRUE(all) << received.size() << " of " << expected.size() << " bytes";
  EXPECT_EQ(received, expected);
  EXPECT_EQ(feeder.GetStats().linesLost, 0u);
}
