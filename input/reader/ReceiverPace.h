#pragma once
// A receiver's own pace, learnt from the time between its fixes: a receiver
// that sends a fix every 10 s is quiet for 10 s without being missing. The
// Reader's watches (the no-data alarm, the port reset) wait at least twice
// the pace. An unplugged while is one long interval: the shorter of the last
// two counts, and no pace is longer than 30 s. Not thread-safe: the Reader
// keeps it under its source lock.
#include <cstdint>

class CReceiverPace {
 public:
  // A fix taken from the receiver at the tick.
  void OnFix(uint32_t tick);
  // A new source: its receiver's pace is not known yet.
  void Forget() { *this = CReceiverPace(); }
  // How long the watch of `leastMs` waits for: leastMs, or twice the pace.
  uint32_t QuietLimit(uint32_t leastMs) const;

 private:
  uint32_t m_newer = 0, m_older = 0;  // intervals, ms; 0 = not known
  uint32_t m_last = 0;                // tick of the last fix
  bool m_hasLast = false;
};
