#pragma once
// The beat of the frame's 100 ms timer, kept on the tick counter: the window
// timer only wakes the frame, the schedule says how many periods are due, so
// late or bunched timer messages neither lose periods nor let them drift.
#include <cstdint>

#include "platform/os/types.h"

class CFrameSchedule {
 public:
  explicit CFrameSchedule(uint32_t periodMs, uint32_t maxCatchUp = 10)
      : m_period(periodMs), m_maxCatchUp(maxCatchUp) {}
  // The first period ends one period after now.
  void Start(uint32_t now);
  // Periods that ended by now (at most maxCatchUp: after a longer stall the
  // rest is dropped, keeping the beat's phase).
  uint32_t Due(uint32_t now);
  uint32_t NextDue() const { return m_next; }

 private:
  uint32_t m_period;
  uint32_t m_maxCatchUp;
  uint32_t m_next = 0;
};

// Where the frame goes on a full-screen layout: across the work area, from
// its top while the task bar shows, else from the screen's top, down to the
// work area's bottom (the command bar is a bar inside the frame).
plat::RECT FullScreenFrameRect(const plat::RECT& workArea, bool showTaskBar);
