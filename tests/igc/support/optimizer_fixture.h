#pragma once
// A trace that tests fill point by point and an optimiser over it, with the
// flight status, live-input flag and tick counter in the test's hands.
#include <gtest/gtest.h>

#include <cmath>

#include "core/geo/Geodesy.h"
#include "flight/trace/FlightTrace.h"
#include "igc/optimizer/FlightOptimizer.h"
#include "input/fix/GpsFix.h"
#include "tests/support/temp_device_root.h"

namespace mvtest {

inline constexpr double kOptDay = 40000.0;

class FakeOptimizerContext : public COptimizerContext {
 public:
  SOptimizerFlight GetFlight() const override { return flight; }
  int32_t GetOptLegs() const override { return optLegs; }
  bool IsLiveInput() const override { return live; }
  uint32_t GetTicks() const override { return ticks += ticksPerRead; }

  SOptimizerFlight flight;
  int32_t optLegs = 3;
  bool live = true;
  mutable uint32_t ticks = 0;
  uint32_t ticksPerRead = 0;
};

inline CGpsFix OptFix(double seconds, double lonDeg, double latDeg, uint16_t flags = fix::kThermalDetection) {
  CGpsFix f;
  f.quality = fix::k3D;
  f.time = kOptDay + seconds / 86400.0;
  f.longitude = lonDeg * geo::kDegToRad;
  f.latitude = latDeg * geo::kDegToRad;
  f.flags = flags;
  return f;
}

// Degrees of latitude for metres along a meridian (on the optimiser's sphere).
inline double NorthDegrees(double metres) { return metres / geo::kEarthRadius * geo::kRadToDeg; }

inline double Vincenty(double lon1Deg, double lat1Deg, double lon2Deg, double lat2Deg) {
  double d = 0, b = 0;
  VincentyInverse(d, b, lon1Deg * geo::kDegToRad, lat1Deg * geo::kDegToRad, lon2Deg * geo::kDegToRad,
                  lat2Deg * geo::kDegToRad);
  return d;
}

// In a device root of its own, for the state record.
class OptimizerTest : public TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    trace.Reset(30000);
  }
  void Add(double seconds, double lonDeg, double latDeg, uint16_t flags = fix::kThermalDetection) {
    trace.AddFix(OptFix(seconds, lonDeg, latDeg, flags), false, false);
  }
  // Steps until the optimiser has taken the whole trace.
  void CatchUp() {
    for (int i = 0; i < 100000; ++i) {
      optimizer.Step();
      TracePoint last;
      if (!trace.GetLastPoint(last) || optimizer.GetLastTraceTime() >= last.time) return;
    }
  }

  CFlightTrace trace;
  FakeOptimizerContext context;
  CFlightOptimizer optimizer{trace, context};
};

}  // namespace mvtest
