/*
 * Runs the flight optimiser over a finished file instead of a live flight. ReadOptimiserFixes
 * reduces the file to fixes, and OptimiseFlightFile replays them through a trace, stepping the
 * optimiser after each one, before the results go into stats. The trace and the context are
 * declared before the optimiser, so they are destroyed after it.
 */
#include "igc/optimizer/FileOptimization.h"

#include <algorithm>

#include "flight/trace/FlightTrace.h"
#include "igc/FlightInfo.h"
#include "igc/IgcFix.h"
#include "igc/IgcFlight.h"
#include "igc/logger/FlightResults.h"
#include "igc/optimizer/FlightOptimizer.h"
#include "input/fix/GpsFix.h"

namespace {

// A finished flight: launched at its first fix, no time budget (it is not live).
class CFileContext : public COptimizerContext {
 public:
  CFileContext(const SOptimizerFlight& flight, int32_t optLegs) : m_flight(flight), m_optLegs(optLegs) {}
  SOptimizerFlight GetFlight() const override { return m_flight; }
  void SetFlight(const SOptimizerFlight& flight) { m_flight = flight; }
  int32_t GetOptLegs() const override { return m_optLegs; }
  bool IsLiveInput() const override { return false; }
  // Step measures its time budget as the difference of two readings; both are 0, so no time seems
  // to pass.
  uint32_t GetTicks() const override { return 0; }

 private:
  SOptimizerFlight m_flight;
  int32_t m_optLegs;
};

}  // namespace

std::vector<CGpsFix> ReadOptimiserFixes(const std::wstring& path) {
  CFlightInfo info;
  CIgcFlight flight(&info, nullptr);
  info.Unlock(ITF_LOCK_EXCLUSIVE);
  flight.Unlock(ITF_LOCK_EXCLUSIVE);
  int reserved = 0;
  std::vector<CGpsFix> fixes;
  if (flight.ReadTaskFromFile(path, reserved) != 1) return fixes;
  fixes.reserve(size_t(flight.GetFixCount()));
  for (const CIgcFix& read : flight.GetFixes()) {
    CGpsFix& fix = fixes.emplace_back();
    fix.quality = fix::k3D;
    fix.time = read.time;
    fix.latitude = read.latitude;
    fix.longitude = read.longitude;
    // The optimiser's Qualifies drops points without this flag, so none of the file's positions
    // would reach the routes.
    fix.flags = fix::kThermalDetection;
  }
  return fixes;
}

bool OptimiseFlightFile(const std::wstring& path, int32_t optLegs, CFlightStats& stats) {
  const std::vector<CGpsFix> fixes = ReadOptimiserFixes(path);
  if (fixes.empty()) return false;
  CFlightTrace trace;
  trace.Reset(std::min(static_cast<int32_t>(fixes.size()), CFlightTrace::kMaxCapacity));
  SOptimizerFlight shape;
  shape.hasLaunch = true;
  shape.launchLongitude = fixes.front().longitude;
  shape.launchLatitude = fixes.front().latitude;
  shape.takeOffTime = fixes.front().time;
  CFileContext context(shape, optLegs);
  CFlightOptimizer optimizer(trace, context);
  // Fix by fix, as the flight was optimised in the air.
  for (const CGpsFix& fix : fixes) {
    // The flight seems to end at the fix just read; this is set before Step, which copies the
    // flight when it starts.
    shape.landingTime = fix.time;
    context.SetFlight(shape);
    trace.AddFix(fix, false, false);
    optimizer.Step();
  }
  FillOptimizerResults(stats, optimizer, optLegs, fixes.back());
  return true;
}
