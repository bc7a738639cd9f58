#pragma once
// A tick counter for tests of code that waits for answers within limits (a
// driver library against its device simulator): it moves only while every
// thread of the test's process, and of the processes it watches, waits, none
// running or ready to run. Time a loaded machine keeps those threads from
// the processor, or spends on their work, is no time the code under test
// measures; a silence in which all of them wait still is, at its real pace.
// A thread that never waits moves it by the processor time it gets.
// The counter lives in a shared file (plat::TickFile) that every copy of the
// platform layer reads, a loaded driver library's and a started program's too.
#include <sys/types.h>

#include <cstdint>

namespace mvtest {
// Starts the clock once for the process: the environment names its file
// before any tick is read. Later calls do nothing.
void UseIdleClock();
// The threads of a started process count too, until it is gone.
void WatchProcessForIdleClock(pid_t pid);
// Returns once the clock has moved by ms: the time a simulated line paced by
// it takes for so much, however busy the machine.
void WaitIdleClock(uint32_t ms);
// While it lives the clock keeps the real pace, busy threads or not: for a
// test of code that measures how long it worked.
class IdleClockRealPace {
 public:
  IdleClockRealPace();
  ~IdleClockRealPace();
  IdleClockRealPace(const IdleClockRealPace&) = delete;
  IdleClockRealPace& operator=(const IdleClockRealPace&) = delete;
};
// While it lives (or until released) the clock stands still: what a program
// does meanwhile takes no time of it, and a line paced by it sends nothing.
class IdleClockHold {
 public:
  IdleClockHold();
  ~IdleClockHold();
  void Release();
  IdleClockHold(const IdleClockHold&) = delete;
  IdleClockHold& operator=(const IdleClockHold&) = delete;
};
}  // namespace mvtest
