/*
 * Runs a program as a child whose standard output and error share one pipe, and parses what it
 * printed. Output is gathered only while a wait or Finish reads, so Output() shows nothing newer
 * than the last of those calls. Finish and Kill reap the child and set m_pid to -1, which keeps
 * later signals and the destructor away from a process number the system may have reused. The free
 * functions work on the collected text or on files and need no running child.
 */
#include "tests/programs/support/program_run.h"

#include <fstream>
#include <iterator>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "tests/support/idle_clock.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

namespace mvtest {

CProgramRun::CProgramRun(const std::vector<std::string>& arguments, const std::string& path) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  const std::string program = path.empty() ? MventoraPath() : path;
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // Made before the fork, so that the child gets the path in its environment and the parent can
  // remove the folder later.
  m_dataHome = MakeTempDir("xdg-data");
  m_pid = fork();
  if (m_pid == 0) {
    setenv("XDG_DATA_HOME", m_dataHome.c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit leaves the test's copied stream buffers and exit
    // handlers alone, and Finish then returns 127.
    _exit(127);
  }
  // While the parent held a write end, read would never report the end of the output, even after
  // the child had gone.
  close(pipeFds[1]);
  m_fd = pipeFds[0];
  // Its threads hold the idle clock too, where the test uses one.
  if (m_pid > 0) WatchProcessForIdleClock(m_pid);
}

CProgramRun::~CProgramRun() {
  if (m_pid > 0) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  if (m_fd >= 0) close(m_fd);
  std::error_code ec;
  std::filesystem::remove_all(m_dataHome, ec);
}

// False stands for a timeout, an error and the end of the output alike; callers tell them apart by
// the clock.
bool CProgramRun::ReadSome(int timeoutMs) {
  pollfd p{m_fd, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  char buffer[4096];
  const ssize_t n = read(m_fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  m_output.append(buffer, static_cast<size_t>(n));
  return true;
}

bool CProgramRun::WaitFor(const std::string& text, int timeoutMs, size_t from) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The whole text from the given byte is searched again after each read, so a match split between
  // two reads is still found.
  while (m_output.find(text, from) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
  }
  return true;
}

bool CProgramRun::WaitForEnd(int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // A failed read before the deadline is taken as the closed pipe, one at or after it as the
    // timeout.
    if (!ReadSome(static_cast<int>(left.count()))) return std::chrono::steady_clock::now() < end;
  }
}

void CProgramRun::Terminate() {
  if (m_pid > 0) kill(m_pid, SIGTERM);
}

void CProgramRun::Signal(int signal) {
  if (m_pid > 0) kill(m_pid, signal);
}

void CProgramRun::Kill() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGKILL);
  waitpid(m_pid, nullptr, 0);
  m_pid = -1;
}

int CProgramRun::Finish() {
  // The pipe is emptied before waiting: a child blocked on writing to a full pipe would never
  // exit.
  while (ReadSome(-1)) {
  }
  int status = 0;
  if (m_pid <= 0 || waitpid(m_pid, &status, 0) != m_pid) return -1;
  m_pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string MventoraPath() { return BinaryDir() + "/programs/mventora/mventora"; }

std::vector<std::string> LinesAfter(const std::string& output, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
  return lines;
}

int ClockSecondsAfter(const std::string& output, const std::string& prefix) {
  const std::vector<std::string> lines = LinesAfter(output, "mVentora: " + prefix + " ");
  Groups m;
  // Only the first matching line counts: "05:39:59 UTC" gives 5 * 3600 + 39 * 60 + 59 = 20399.
  if (lines.empty() || !Search(lines[0], R"(^(\d\d):(\d\d):(\d\d) UTC)", &m)) return -1;
  return std::stoi(m[1]) * 3600 + std::stoi(m[2]) * 60 + std::stoi(m[3]);
}

std::string ProgramLog(const std::string& output) {
  const std::vector<std::string> named = LinesAfter(output, "mVentora: program log ");
  if (named.empty()) return {};
  std::string path = named.front();
  while (!path.empty() && (path.back() == '\r' || path.back() == ' ')) path.pop_back();
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace mvtest
