#pragma once
// The flight computer's first step on every fix the Reader takes, real or
// synthetic: accept or reject it, and complete an accepted one (navigation
// altitude, values missing from the instruments, energy altitudes, engine
// noise, the flying and circling state, thermal detection), driving the wind,
// statistics, take-off and landing events. Runs on the Reader thread only.
#include <cstdint>

#include "input/fix/GpsFix.h"

struct STraceFixPoint;

class CFixProcessor {
 public:
  // The previous fix is overwritten with every fix that passes the time test.
  bool ProcessFix(CGpsFix& fix, int32_t inputMode, CGpsFix& previous);
  // A new flight: the state below starts anew (not the smoothed turn rate).
  void Reset();
  void UpdateCirclingState(CGpsFix& fix, int32_t inputMode, const STraceFixPoint* point, double dt);

  double GetEnlMean() const { return m_enlMean; }

 private:
  bool PassesTimeAndJumpTests(CGpsFix& fix, CGpsFix& previous);
  void CompleteGoodFix(CGpsFix& fix, const STraceFixPoint* point, double dt);
  void TakeFromTracePoint(CGpsFix& fix, const STraceFixPoint& point);
  void ComputeVario(CGpsFix& fix, const STraceFixPoint* point, double dt, double altitudeReserve);
  void UpdateEngine(CGpsFix& fix, const struct SFixProcessingSettings& settings);
  void RaiseFlightEvents(const CGpsFix& fix, const STraceFixPoint* point);
  void DetectThermals(CGpsFix& fix, const STraceFixPoint* point);

  double m_lastGoodTime = fix::kUnset;
  CGpsFix m_lastPassed;  // the last fix that passed the jump test
  double m_enlMean = 0.0;
  double m_turnRate = 0.0;
  double m_turnAngle = 0.0;
};

// The program's one processor.
CFixProcessor& GetFixProcessor();
bool ProcessFix(CGpsFix& fix, int32_t inputMode, CGpsFix& previous);
void ResetFixProcessing();
