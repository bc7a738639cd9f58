#pragma once
// The soaring begin's rules apart from its window: a chosen time kept between
// take-off and the last fix, what OK does with it, and the slider's
// acceleration when the pilot keeps dragging one way. Times are UTC days.
#include <cstdint>

struct SSoaringLimits {
  double takeoff = 0;
  double lastFix = 0;
  bool hasFix = false;
};

// Not before take-off, not after the last fix.
double ClampSoaringTime(double utc, const SSoaringLimits& limits);

struct SSoaringOk {
  bool store = false;  // false: show utc and stay open
  double utc = 0;
};
// After the last fix, or more than a minute before take-off: corrected on
// screen; up to a minute early: the take-off time is stored.
SSoaringOk CheckSoaringOk(double utc, const SSoaringLimits& limits);

// 1 for the first 10 repeats of one code within a second each, then 10, after 30 then 30.
class CSlideRepeat {
 public:
  int32_t Multiplier(int32_t code, uint32_t tick);

 private:
  uint32_t m_tick = 0;
  int32_t m_code = -1;
  int32_t m_count = 0;
};
