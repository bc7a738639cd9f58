#pragma once
// Times each step of a library's worker thread: a step that used 600 ms or
// more of the thread's own processor time is logged ("THRD [name], elapsed
// ..."), so a stalled transfer can be told from a busy one. Waiting does not
// count, only work.
#include <cstdint>
#include <string>

#include "core/thread/WorkerThread.h"

class CStepTimer {
 public:
  static constexpr uint32_t kLimitMs = 600;

  void Start();
  // The log line of the finished step; empty when it stayed below the limit.
  std::string End(const std::wstring& threadName, uint32_t limitMs = kLimitMs);
  uint32_t GetSteps() const { return m_steps; }

  // The rule alone: processor time when the system reports it (negative when
  // it cannot), else the wall-clock time, against the limit.
  static std::string FormatLine(const std::wstring& threadName, uint32_t elapsedMs, int64_t cpuMs, uint32_t limitMs);

 private:
  uint32_t m_startTick = 0;
  int64_t m_startCpuUs = -1;
  uint32_t m_steps = 0;
};

// A worker thread of a driver library: its steps are timed and slow ones go
// into the library's log.
class CDrvWorkerThread : public CWorkerThread {
 public:
  using CWorkerThread::CWorkerThread;
  void Step() final;

 protected:
  virtual void DrvStep() = 0;

 private:
  CStepTimer m_timer;
};
