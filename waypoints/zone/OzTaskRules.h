#pragma once
// What the per-fix zone step and the zone drawing need of a task's options:
// the start gates, the start height rule and the cone of the speed-section end.
// The task fills it from its options; defaults are those of new options.
#include <cstdint>

struct OzTaskRules {
  static constexpr double kUnset = -16384.0;

  double firstGate = kUnset;  // local time of day in days; 0 or less: no gates
  int32_t gateInterval = 0;   // s
  int32_t gateCount = 0;
  int32_t gracePeriod = 30;  // s, tolerance before the first gate
  bool startTop = false;     // the start counts only at or below maxStartAltitude
  double maxStartAltitude = kUnset;  // m
  double essCone = kUnset;

  bool GatesActive() const { return firstGate > 0.0 && gateInterval >= 0 && gateCount > 0; }
};
