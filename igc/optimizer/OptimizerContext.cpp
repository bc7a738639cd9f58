/*
 * Feeds the optimiser from the running program: launch place and flight times from one snapshot of
 * the flight statistics, the leg count from the settings, the ticks from the platform.
 */
#include <algorithm>

#include "flight/FlightSettings.h"
#include "flight/stats/FltStat.h"
#include "flight/trace/FlightTrace.h"
#include "igc/optimizer/FlightOptimizer.h"
#include "platform/os/thread/sync.h"

SOptimizerFlight COptimizerContext::GetFlight() const {
  const SFltStatValues v = GetFltStat().Snapshot();
  SOptimizerFlight f;
  f.hasLaunch = v.groundLatitude != SFltStatValues::kUnset && v.groundLongitude != SFltStatValues::kUnset;
  f.launchLatitude = v.groundLatitude;
  f.launchLongitude = v.groundLongitude;
  f.takeOffTime = v.takeOffTime;
  f.landingTime = v.lastFlyingTime;
  return f;
}

int32_t COptimizerContext::GetOptLegs() const { return ReadFlightSettings().optLegs; }

uint32_t COptimizerContext::GetTicks() const { return plat::GetTickCount(); }

CFlightOptimizer& GetFlightOptimizer() {
  // The optimiser keeps a reference to the context, so the context is made first and destroyed
  // last.
  static const COptimizerContext context;
  static CFlightOptimizer optimizer(GetFlightTrace(), context);
  return optimizer;
}
