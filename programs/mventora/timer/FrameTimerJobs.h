#pragma once
// The jobs the main frame's 100 ms timer runs before its own, and what
// start-up runs once the worker threads are going: one table each, so what
// the frame's beat and the start reach can be read (and checked) in one place.
#include <cstdint>
#include <span>

struct SProgramJob {
  const wchar_t* name;
  void (*run)();
};

// The "Target" thread may go this long without ending a step before it is
// raised to normal priority.
inline constexpr uint32_t kTargetWatchdogMs = 10000;

std::span<const SProgramJob> FrameTimerJobsFirst();
void RunFrameTimerJobsFirst();

std::span<const SProgramJob> AfterThreadsStartedJobs();
void RunAfterThreadsStarted();
