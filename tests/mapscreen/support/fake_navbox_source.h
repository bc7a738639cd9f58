/*
 * Hands prepared values to code that reads its flight data through INavBoxSource. A test writes
 * the public members and the overrides return them, computing nothing beyond a trace time and
 * ignoring the fix they are given. Absence takes several forms: the -16384 marker, a false result,
 * an empty name, or a count or distance of 0. A value set once stays the answer to later calls
 * until the test changes it.
 */
#pragma once
// A flight computer of plain values for the navbox values: every field the
// navboxes read, "no value" until a test sets it.
#include <string>

#include "mapscreen/navbox/NavBoxSource.h"
#include "polar/GliderPolar.h"

namespace mvtest {

class FakeNavBoxSource : public INavBoxSource {
 public:
  static constexpr double kNone = -16384.0;

  NavTaskState Task(const CGpsFix&) override { return task; }
  double TaskRemainingMinTime(const CGpsFix&) override { return remainingMinTime; }
  double TaskTimeDelta(const CGpsFix&) override { return timeDelta; }
  double TaskRequiredSpeed(const CGpsFix&) override { return requiredSpeed; }
  double TaskSpeed(const CGpsFix&) override { return taskSpeed; }
  double RecentTaskSpeed(const CGpsFix&) override { return recentTaskSpeed; }
  double AverageVario() override { return averageVario; }
  double GlideRatio(bool lastSeconds) override { return lastSeconds ? glideRatio : thermalGlideRatio; }
  double TraceSpeed(int32_t) override { return traceSpeed; }
  // The altitude is the same for any time, and the point found lies traceTimeLag before it: time
  // 100 with a lag of 3 reports 97. Without an altitude both outputs stay as they were.
  bool TraceAltitudeAt(double time, double& altitude, double& pointTime) override {
    if (traceAltitude == kNone) return false;
    altitude = traceAltitude;
    pointTime = time - traceTimeLag;
    return true;
  }
  int32_t ThermalCount() override { return thermalCount; }
  bool Thermal(int32_t index, NavThermal& out) override {
    // Only two thermals are stored, so a thermalCount of 5 still answers index 0 and 1 and refuses
    // 2.
    if (index >= thermalCount || index > 1) return false;
    out = thermals[index];
    return true;
  }
  double SoaringStart() override { return soaringStart; }
  double SoaringStartAltitude() override { return soaringStartAltitude; }
  double TakeOffTime() override { return takeOffTime; }
  // Both outputs are written even on false, and the latitude alone decides whether the position is
  // known.
  bool TakeOffPosition(double& latitude, double& longitude) override {
    latitude = takeOffLatitude;
    longitude = takeOffLongitude;
    return takeOffLatitude != kNone;
  }
  double EngineTime() override { return engineTime; }
  // The reference is to the member, so later changes to polar show through it, and it lasts only
  // as long as this object.
  const CGliderPolar& Polar() override { return polar; }
  double OptimizedDistance(int32_t turnPoints) override { return turnPoints == 0 ? oneLeg : optimized; }
  double ClosedDistance() override { return closed; }
  // A triangle of 0 means there is none, though both outputs are still written.
  bool BestTriangle(double& distance, bool& fai) override {
    distance = triangle;
    fai = triangleFai;
    return triangle > 0;
  }
  int32_t LoggerState() override { return loggerState; }
  // The output is touched only when the flag for the chosen direction is set; filling the airspace
  // member alone is not enough.
  bool NearestAirspace(bool vertical, NavAirspace& out) override {
    const bool known = vertical ? hasVerticalAirspace : hasAirspace;
    if (known) out = vertical ? verticalAirspace : airspace;
    return known;
  }
  bool AcroBox(double& height, int32_t& state) override {
    height = acroHeight;
    state = acroState;
    return acroHeight != kNone;
  }
  NavTraffic Traffic() override { return traffic; }
  // The name decides: an empty one gives false and leaves the outputs alone, whatever distance is
  // set.
  bool NearestLandable(bool airport, std::wstring& name, double& distance) override {
    const std::wstring& n = airport ? airportName : landableName;
    if (n.empty()) return false;
    name = n;
    distance = airport ? airportDistance : landableDistance;
    return true;
  }
  void PowerTexts(std::wstring& level, std::wstring& source) override {
    level = powerLevel;
    source = powerSource;
  }
  int32_t InputMode() override { return inputMode; }
  bool UsingBackupSource() override { return backup; }
  int32_t ReplayProgress() override { return replayProgress; }
  double VerticalAcceleration() override { return acceleration; }

  NavTaskState task;
  double remainingMinTime = kNone, timeDelta = kNone, requiredSpeed = kNone;
  double taskSpeed = kNone, recentTaskSpeed = kNone;
  double averageVario = kNone, glideRatio = kNone, thermalGlideRatio = kNone, traceSpeed = kNone;
  double traceAltitude = kNone, traceTimeLag = 0;
  int32_t thermalCount = 0;
  NavThermal thermals[2];
  double soaringStart = kNone, soaringStartAltitude = kNone, takeOffTime = kNone;
  double takeOffLatitude = kNone, takeOffLongitude = kNone, engineTime = 0;
  CGliderPolar polar;
  double oneLeg = 0, optimized = 0, closed = kNone, triangle = 0;
  bool triangleFai = false;
  int32_t loggerState = 0;
  bool hasAirspace = false, hasVerticalAirspace = false;
  NavAirspace airspace, verticalAirspace;
  double acroHeight = kNone;
  int32_t acroState = 0;
  NavTraffic traffic;
  std::wstring landableName, airportName;
  double landableDistance = kNone, airportDistance = kNone;
  std::wstring powerLevel = L"---", powerSource = L"---";
  int32_t inputMode = -1;
  bool backup = false;
  int32_t replayProgress = -1;
  double acceleration = kNone;
};

}  // namespace mvtest
