#pragma once
// "ClockSync": the receiver's time as the program's own idea of the clock.
// The host clock is never set: a time from the serial line is no authority
// over the machine. The program keeps the difference to the host clock, taken
// on the first good fix after the input became the receiver's port and every
// 101st update after it, and only when it is below one day.
#include <cstdint>

class CClockSync {
 public:
  // The input source changed: armed for the port (mode 1), off for any other.
  void SetSourceMode(int32_t mode) { m_counter = mode == 1 ? 0 : -1; }
  // One update with a new fix; hostDays the host clock (UTC days).
  void Update(bool enabled, bool goodFix, double fixDays, double hostDays);
  // Days added to the host clock; 0 until taken.
  double GetOffsetDays() const { return m_offsetDays; }
  bool HasOffset() const { return m_taken; }
  int32_t GetCounter() const { return m_counter; }

 private:
  int32_t m_counter = -1;  // -1 off; 0..100 while the input is the port
  double m_offsetDays = 0.0;
  bool m_taken = false;
};

// The host clock as UTC days on the program's day scale.
double HostClockDays();
