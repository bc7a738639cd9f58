/*
 * Measures a worker's step in wall-clock and processor time and logs it when it worked too long.
 * Start, DrvStep and End must run in this order on one thread, since ThreadCpuUs reads the clock
 * of the thread that calls it.
 */
#include "drivers/framework/thread/StepTimer.h"

#include <time.h>

#include <cstdio>

#include "core/thread/TickCount.h"
#include "drivers/framework/log/DrvLog.h"
#include "platform/os/thread/sync.h"
#include "platform/os/text/text.h"

namespace {
int64_t ThreadCpuUs() {
  timespec now{};
  // -1 marks a clock that could not be read; if either reading of a step fails, FormatLine judges
  // by the elapsed time instead.
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return -1;
  return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
}  // namespace

void CStepTimer::Start() {
  m_startTick = plat::GetTickCount();
  m_startCpuUs = ThreadCpuUs();
}

std::string CStepTimer::End(const std::wstring& threadName, uint32_t limitMs) {
  ++m_steps;
  // A step cannot use more processor time than it lasted: a short one needs
  // no second look at the thread's times (a system call each step).
  const uint32_t elapsed = TicksSince(m_startTick);
  if (elapsed < limitMs) return {};
  const int64_t cpuNow = ThreadCpuUs();
  const int64_t cpuMs = m_startCpuUs < 0 || cpuNow < 0 ? -1 : (cpuNow - m_startCpuUs) / 1000;
  return FormatLine(threadName, elapsed, cpuMs, limitMs);
}

std::string CStepTimer::FormatLine(const std::wstring& threadName, uint32_t elapsedMs, int64_t cpuMs,
                                   uint32_t limitMs) {
  const std::string name = plat::WideToUtf8(threadName);
  char line[160];
  if (cpuMs >= 0) {
    // With a limit of 600, a step that lasted 5000 ms but worked only 40 ms gives no line: it
    // mostly waited.
    if (cpuMs < static_cast<int64_t>(limitMs)) return {};
    std::snprintf(line, sizeof line, "THRD [%s], elapsed %u ms, thread %d ms", name.c_str(), elapsedMs,
                  static_cast<int>(cpuMs));
  } else {
    if (elapsedMs < limitMs) return {};
    std::snprintf(line, sizeof line, "THRD [%s], elapsed %u ms, thread ???", name.c_str(), elapsedMs);
  }
  return line;
}

void CDrvWorkerThread::Step() {
  m_timer.Start();
  DrvStep();
  const std::string line = m_timer.End(GetName());
  if (!line.empty()) DrvLog("%s", line.c_str());
}
