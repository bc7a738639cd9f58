#pragma once
// New fixes are drawn at most once per pace: a replay faster than the display
// composes only frames that can be seen, and the newest fix of a burst waits
// for its turn on a timer. Interaction is never held back. UI thread.
#include <cstdint>

#include "platform/os/types.h"

class CFramePace {
 public:
  static constexpr plat::UINT_PTR kTimerId = 0x4651;

  // 0: every new fix is drawn at once (the default).
  void Set(uint32_t ms) { m_paceMs = ms; }
  // True when the update of a new fix waits (its timer runs).
  bool Defer(plat::HWND window, plat::WPARAM update);
  void OnFrame();
  // The timer came: the waiting update; false when none waits.
  bool TakeDue(plat::HWND window, plat::WPARAM& update);

 private:
  uint32_t m_paceMs = 0;
  uint32_t m_lastFrameTick = 0;
  bool m_frameDrawn = false;
  bool m_waiting = false;
  plat::WPARAM m_update = 0;
};
