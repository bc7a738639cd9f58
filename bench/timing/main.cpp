// mv-bench-time RUNS REPORT COMMAND [ARG...]: runs the command RUNS times as a
// whole process and measures it as /usr/bin/time does (the rusage of the child
// it waited for), but to the microsecond where /usr/bin/time rounds to 10 ms.
// REPORT gets one line: least CPU time (user + system), median CPU time, least
// wall time, in seconds, and the largest peak memory in KiB. The least CPU time
// is the figure to compare: a busy machine only ever adds to it.
// The first run's output is passed on, the others' is dropped; the exit status
// is the first run's. Only the C library is used, so that this process, whose
// pages the child shares until it runs the command, stays small.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMaxRuns = 100;

struct Run {
  double cpu;
  double wall;
  long peakKib;
  int status;
};

double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// False when the command could not be started.
bool RunOnce(char** command, bool quiet, Run& run) {
  const double start = Now();
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (quiet) {
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
      }
    }
    execvp(command[0], command);
    std::perror(command[0]);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return false;
  run.wall = Now() - start;
  run.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  run.peakKib = usage.ru_maxrss;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 3 ? std::atoi(argv[1]) : 0;
  if (runs < 1 || runs > kMaxRuns) {
    std::fprintf(stderr, "usage: mv-bench-time RUNS(1-%d) REPORT COMMAND [ARG...]\n", kMaxRuns);
    return 2;
  }
  static Run done[kMaxRuns];
  for (int i = 0; i < runs; ++i)
    if (!RunOnce(argv + 3, i > 0, done[i])) {
      std::perror("mv-bench-time");
      return 2;
    }
  static double cpu[kMaxRuns];
  double wall = done[0].wall;
  long peak = 0;
  for (int i = 0; i < runs; ++i) {
    cpu[i] = done[i].cpu;
    wall = std::min(wall, done[i].wall);
    peak = std::max(peak, done[i].peakKib);
  }
  std::sort(cpu, cpu + runs);
  FILE* report = std::fopen(argv[2], "w");
  if (!report) {
    std::perror(argv[2]);
    return 2;
  }
  std::fprintf(report, "%.4f %.4f %.4f %ld\n", cpu[0], cpu[runs / 2], wall, peak);
  std::fclose(report);
  return done[0].status;
}
