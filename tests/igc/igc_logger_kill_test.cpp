// The program killed at 100 moments while it logs a flight, and started again
// each time: one file, continued every time, no B record lost or doubled,
// and the G record of the close verifies. The moments are exact (before a
// line, between a line and its mirror, after the mirror), chosen by a fixed
// sequence, so every run kills at the same places.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "igc/security/IgcSecurity.h"
#include "tests/igc/support/logger_fixture.h"

namespace {
constexpr int kLanding = 150;
constexpr int kLast = kLanding + 200;

class IgcLoggerKill : public mvtest::LoggerTest {
 protected:
  // The second after the file's last B record; 0 before the file has one.
  int NextSecond() {
    const std::vector<std::string> files = FlightFiles();
    if (files.empty()) return 0;
    const std::vector<std::string> lines = Lines(ReadHostFile(files[0]));
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
      if (line->size() > 7 && (*line)[0] == 'B')
        return std::stoi(line->substr(1, 2)) * 3600 + std::stoi(line->substr(3, 2)) * 60 +
               std::stoi(line->substr(5, 2)) - 36000 + 1;
    return 0;
  }

  // A program run: restart, then the receiver's fixes from where the file
  // ends, until the stop after `writes` write moments (0: never).
  void Run(int writes) {
    NewLogger();
    int seen = 0;
    Logger().GetLineWriter().SetWriteProbe([&](CIgcLineWriter::Stage) {
      if (writes && ++seen == writes) kill(getpid(), SIGKILL);
    });
    Logger().RestoreState();
    for (int s = NextSecond(); s <= kLast; ++s)
      Logger().LogFix(mvtest::FlightFix(s, s < 20 || s > kLanding ? 0 : 25), true, 1);
    DropLogger();
  }

  // True when the child was killed; false when it ran to the end.
  bool RunInChild(int writes) {
    const pid_t pid = fork();
    if (pid == 0) {
      Run(writes);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
};
}  // namespace

TEST_F(IgcLoggerKill, HundredStopsLoseAndDoubleNothing) {
  uint32_t sequence = 12345;
  int kills = 0;
  while (kills < 100) {
    sequence = sequence * 1103515245u + 12345u;
    ASSERT_TRUE(RunInChild(1 + int(sequence >> 16) % 9)) << "the flight ended after " << kills << " stops";
    ++kills;
  }
  EXPECT_FALSE(RunInChild(0));
  ASSERT_EQ(FlightFiles().size(), 1u);
  const std::string file = ReadHostFile(FlightFiles()[0]);
  EXPECT_TRUE(VerifyIgcSecurityRecord(file));
  int expected = 0, header = 0;
  for (const std::string& line : Lines(file)) {
    header += line[0] == 'A';
    if (line[0] != 'B') continue;
    const int second = std::stoi(line.substr(1, 2)) * 3600 + std::stoi(line.substr(3, 2)) * 60 +
                       std::stoi(line.substr(5, 2)) - 36000;
    ASSERT_EQ(second, expected) << line;
    ++expected;
  }
  EXPECT_EQ(header, 1);
  EXPECT_EQ(expected, kLanding + 152);  // landed at kLanding + 1, closed 151 s later
}
