// The program as the pilot starts it, with the shipped sample flight: from
// the process start to the first fix it prints (profile, map, waypoints,
// airspace, flight state and threads on the way), and from the end request
// (SIGTERM) to the process end (threads stopped, flight closed, profile
// saved). A first run, not timed, installs the sample profile. Beside the wall
// time, the CPU time the program had spent (all its threads) when it printed
// the first fix: what a busy machine does not inflate.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

class CRun {
 public:
  explicit CRun(const std::string& root) {
    int fds[2];
    if (pipe(fds) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      dup2(fds[1], 1);
      dup2(fds[1], 2);
      close(fds[0]);
      close(fds[1]);
      execl(MV_MVENTORA, MV_MVENTORA, "--root", root.c_str(), "--play-sample", "--speed", "300",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    m_fd = fds[0];
  }
  ~CRun() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    if (m_fd >= 0) close(m_fd);
  }
  // Reads until a printed fix line ("HH:MM:SS UTC ..."); false at the end of the output.
  bool WaitForFix() {
    static const std::regex fix(R"((^|\n)\d\d:\d\d:\d\d UTC )");
    char buffer[4096];
    while (!std::regex_search(m_output, fix)) {
      const ssize_t n = read(m_fd, buffer, sizeof buffer);
      if (n <= 0) return false;
      m_output.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }
  // User and system seconds of the whole process so far, exited threads
  // included; the system counts them in clock ticks (10 ms).
  double CpuSeconds() const {
    std::ifstream file("/proc/" + std::to_string(m_pid) + "/stat");
    std::string line;
    std::getline(file, line);
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    double ticks = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index)
      if (index >= 14) ticks += std::stod(field);
    return ticks / double(sysconf(_SC_CLK_TCK));
  }
  int Stop() {
    kill(m_pid, SIGTERM);
    char buffer[4096];
    while (read(m_fd, buffer, sizeof buffer) > 0) {
    }
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    return status;
  }

 private:
  pid_t m_pid = -1;
  int m_fd = -1;
  std::string m_output;
};

std::string PreparedRoot() {
  char folder[] = "/tmp/mv-bench-startup-XXXXXX";
  const std::string root = mkdtemp(folder);
  CRun install(root);
  install.WaitForFix();
  install.Stop();
  return root;
}

void BM_StartToFirstFix(benchmark::State& state) {
  const std::string root = PreparedRoot();
  double cpu = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    CRun run(root);
    if (!run.WaitForFix()) state.SkipWithError("no fix printed");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    cpu += run.CpuSeconds();
    run.Stop();
  }
  state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_StartToFirstFix)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Shutdown(benchmark::State& state) {
  const std::string root = PreparedRoot();
  for (auto _ : state) {
    CRun run(root);
    if (!run.WaitForFix()) state.SkipWithError("no fix printed");
    const auto start = Clock::now();
    run.Stop();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_Shutdown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
