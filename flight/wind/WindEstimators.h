#pragma once
// The estimation methods that feed the live wind profile from the fixes:
// circle fit of the ground velocities while circling, drift of the circle
// centre, and the airspeed iteration on straight flight. Their collectors
// belong to the Reader thread.
#include <cstdint>

class CGpsFix;
class CFlightTrace;
class CWindProfile;
struct TracePoint;

struct CircleSample {
  double turn;  // since the previous sample
  double altitude;
  double groundSpeed;
  double track;
  double airspeed;  // derived by the evaluation
  double heading;
  double vario;
};

class CCircleFit {
 public:
  static constexpr int32_t kMaxSamples = 200;
  void Collect(const CGpsFix& fix, const TracePoint* previous, double previousAltitude, CWindProfile& profile);
  void Clear();
  int32_t GetCount() const { return m_count; }
  double GetAccumulatedTurn() const { return m_turn; }
  // Fits a circle through three ground velocities of the last turn: its
  // centre is the wind. True when a measurement was stored.
  bool Evaluate(double time, CWindProfile& profile);

 private:
  void DropOldest(int32_t n);

  CircleSample m_samples[kMaxSamples];
  int32_t m_count = 0;
  double m_turn = 0;
  int32_t m_sense = 0;
  double m_rate = -16384.0;
};

class CPositionDrift {
 public:
  void OnFix(const CGpsFix& fix, CWindProfile& profile);

 private:
  void Restart(double altitude);
  double m_latSum = 0, m_lonSum = 0;
  int32_t m_samples = 0;
  double m_firstLat = -16384.0, m_firstLon = -16384.0;
  double m_secondStart = -16384.0;
  double m_lowest = -16384.0, m_highest = -16384.0;
  int32_t m_circle = 1;
};

// Moves the wind so that the estimated airspeed comes 5 % closer to the
// measured one on every fix.
void IterateAirspeed(const CGpsFix& fix, CWindProfile& profile);

class CWindEstimators {
 public:
  void OnFix(const CGpsFix& fix, CWindProfile& profile, const CFlightTrace* trace);
  CCircleFit& GetCircleFit() { return m_circle; }

 private:
  CCircleFit m_circle;
  CPositionDrift m_drift;
};
