#pragma once
// What fix assembly and the fix record ask of the flight computer, which is
// built after this library: the flight trace, the wind profile and the glider
// polar. The flight computer registers its implementation at start-up; until
// then (and in programs without one) every question has no answer.
#include <cstdint>

struct STracePoint {
  double latitude;
  double longitude;
  double altitude;
};

class CFixServices {
 public:
  virtual ~CFixServices() = default;
  // The newest point of the flight trace; false when the trace is empty.
  virtual bool GetLastTracePoint(STracePoint& point) { return false; }
  // The trace's average vario, m/s; false when it has none.
  virtual bool GetTraceAverageVario(double& vario) { return false; }
  // Stall speed of the current polar, m/s; false without a polar.
  virtual bool GetStallSpeed(double& speed) { return false; }
  // A wind measured by an instrument, for the wind profile ("External").
  virtual void StoreExternalWind(double direction, double speed, double altitude, double time,
                                 int32_t weight) {}
};

// nullptr goes back to the answerless default. Register before the threads start.
void SetFixServices(CFixServices* services);
CFixServices& GetFixServices();
