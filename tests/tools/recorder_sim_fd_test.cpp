// recorder-sim on a descriptor its starter holds (--fd): a socket instead of
// a pseudo-terminal, the device's end of a cable the starter carries.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"

namespace {

struct SSimRun {
  pid_t pid = -1;
  int out = -1;  // its stdout and stderr
};

// Starts recorder-sim with the arguments, in a device root of its own;
// `inherited` stays open in it.
SSimRun StartSim(const std::string& root, const std::vector<std::string>& args, int inherited) {
  int out[2];
  if (pipe(out) != 0) return {};
  const std::string program = mvtest::BinaryDir() + "/tools/recorder-sim/recorder-sim";
  SSimRun run;
  run.pid = fork();
  if (run.pid == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    if (inherited >= 0) fcntl(inherited, F_SETFD, 0);
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("--root"),
                            const_cast<char*>(root.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  run.out = out[0];
  return run;
}

std::string ReadAll(int fd) {
  std::string text;
  char buf[512];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  return text;
}

std::string ReadLine(int fd) {
  std::string line;
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

// The exit status; -1 when it did not end (a hang guard, not a time limit of the test).
int WaitExit(pid_t pid) {
  for (int i = 0; i < 3000; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

class RecorderSimFd : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(m_root); }
  const std::string m_root = mvtest::MakeTempDir("simfd");
};

TEST_F(RecorderSimFd, ServesASocketItsStarterHoldsAndEndsWhenItCloses) {
  int line[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, line), 0);
  const SSimRun sim = StartSim(m_root, {"tessar", "--fd", std::to_string(line[1])}, line[1]);
  ASSERT_GT(sim.pid, 0);
  close(line[1]);
  EXPECT_EQ(ReadLine(sim.out), "fd " + std::to_string(line[1]));
  // A reply that never comes fails the read rather than the whole run.
  const timeval guard{30, 0};
  setsockopt(line[0], SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
  // The product request (no data); the receiver acknowledges it, then names itself.
  const unsigned char request[] = {0x10, 0xFE, 0x00, 0x02, 0x10, 0x03};
  ASSERT_EQ(write(line[0], request, sizeof request), static_cast<ssize_t>(sizeof request));
  std::string answer;
  char buf[256];
  while (answer.find("TESSAR SIM 60") == std::string::npos) {
    const ssize_t n = read(line[0], buf, sizeof buf);
    if (n <= 0) break;
    answer.append(buf, static_cast<size_t>(n));
  }
  const std::string ack = {'\x10', '\x06', '\x02', '\xFE', '\x00', '\xFA', '\x10', '\x03'};
  EXPECT_EQ(answer.substr(0, ack.size()), ack) << "acknowledged first";
  EXPECT_NE(answer.find("TESSAR SIM 60"), std::string::npos) << "its product data";
  close(line[0]);
  EXPECT_EQ(WaitExit(sim.pid), 0) << "the closed line ends it";
  close(sim.out);
}

TEST_F(RecorderSimFd, RefusesADescriptorNotOpenOrAPortBeside) {
  int line[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, line), 0);
  const int closed = line[1];
  close(line[1]);
  const struct {
    std::vector<std::string> args;
    int inherited;
    const char* says;
  } kCases[] = {
      {{"tessar", "--fd", std::to_string(closed)}, -1, "not an open descriptor"},
      {{"tessar", "--fd", "x1"}, -1, "not an open descriptor"},
      {{"tessar", "--fd", std::to_string(line[0]), "--port", "COM5"}, line[0], "--port maps a pseudo-terminal"},
  };
  for (const auto& c : kCases) {
    const SSimRun sim = StartSim(m_root, c.args, c.inherited);
    ASSERT_GT(sim.pid, 0);
    const std::string text = ReadAll(sim.out);
    EXPECT_EQ(WaitExit(sim.pid), 2) << c.says;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    close(sim.out);
  }
  close(line[0]);
}

}  // namespace
