/*
 * Joins the layers below to the flight trace, wind profile, statistics, thermal list and gear
 * warning, mostly by handing each call to the object concerned. The methods keep no state of their
 * own: settings are read from g_settings under its lock, and trace values are decoded on the way
 * out. Take-off runs ResetFlightState, which empties those objects, while landing leaves their
 * data in place. Recovery loads and deletes the saved state of the same five objects.
 */
#include "flight/computer/FlightComputer.h"

#include "config/settings/Settings.h"
#include "flight/FlightSettings.h"
#include "flight/computer/FlightServices.h"
#include "flight/stats/FltStat.h"
#include "flight/target/GearWarning.h"
#include "flight/stats/ThermalList.h"
#include "flight/trace/FlightTrace.h"
#include "flight/wind/WindProfile.h"
#include "input/fix/GpsFix.h"

namespace {
constexpr double kFlightComputerUnset = -16384.0;
// The first three are event numbers; kLastThermal is a point number passed as the second argument,
// so its 7 does not clash with the take-off event.
constexpr int32_t kTakeOffEvent = 7, kLandingEvent = 6, kFlightComputerPointEvent = 5, kLastThermal = 7;
}  // namespace

SFixProcessingSettings CFlightComputer::GetSettings() {
  SFixProcessingSettings s;
  s.engineSwitch = GetEngineSwitch();
  // Without a settings object the defaults of SFixProcessingSettings stand (reserve 100, threshold
  // 350, automatic noise detection on); the engine switch is filled in either way.
  if (const CSettings* settings = g_settings) {
    auto lock = settings->ReadLock();
    s.altitudeReserve = settings->flightProps.altRes;
    s.enlThreshold = settings->system.enlThreshold;
    s.autoEnl = settings->logger.autoEnl;
  }
  return s;
}

bool CFlightComputer::GetLastTracePoint(STraceFixPoint& point) {
  TracePoint p;
  if (!GetFlightTrace().GetLastPoint(p)) return false;
  point.flags = p.flags;
  point.time = p.time;
  point.latitude = trace::DecodeFloat(p.latitude);
  point.longitude = trace::DecodeFloat(p.longitude);
  // Ground speed, vario and track go out in the trace's integer units, and fix processing scales
  // them; positions and altitudes are decoded here.
  point.groundSpeed = p.groundSpeed;
  point.vario = p.vario;
  point.track = static_cast<int16_t>(p.track);
  point.gpsAltitude = trace::DecodeFloat(p.gpsAltitude);
  point.navigationAltitude = trace::DecodeFloat(p.navigationAltitude);
  point.energyAltitude = trace::DecodeFloat(p.energyAltitude);
  return true;
}

double CFlightComputer::GetTerrainElevation(double latitude, double longitude) {
  // The order of the arguments changes here, longitude first. Both are doubles, so the compiler
  // would not notice a mix-up.
  return GetFlightServices().GetTerrainElevation(longitude, latitude);
}

void CFlightComputer::FillFixWind(CGpsFix& fix) { GetWindProfile().FillFixWind(fix); }
void CFlightComputer::WindOnFix(CGpsFix& fix) { GetWindProfile().OnFix(fix, true); }
void CFlightComputer::StatisticsOnFix(const CGpsFix& fix) { GetFltStat().OnFix(fix, true); }
double CFlightComputer::GetStartTime() { return GetFltStat().GetStartTime(); }
void CFlightComputer::SetStartTime(double time) { GetFltStat().SetStartTime(time); }
void CFlightComputer::OnCirclingStart(const CGpsFix& fix) { GetThermalList().OnCirclingStart(fix); }
void CFlightComputer::OnCirclingUpdate(const CGpsFix& fix) { GetThermalList().Update(fix, true); }

void CFlightComputer::OnCirclingEnd(const CGpsFix& fix) {
  // "LastThermal" always points at the newest thermal.
  if (GetThermalList().OnCirclingEnd(fix)) GetFlightServices().PostFlightEvent(kFlightComputerPointEvent, kLastThermal);
}

void CFlightComputer::OnTakeOff(const CGpsFix&) {
  CSettings::SetRecoverFlag(1);
  // The reset comes before the event, so whoever handles the event finds the new flight's empty
  // objects.
  ResetFlightState();
  GetFlightServices().PostFlightEvent(kTakeOffEvent, 0);
}

void CFlightComputer::OnLanding(const CGpsFix&) {
  GetFlightServices().PostFlightEvent(kLandingEvent, 0);
  GetFlightServices().OnLanded();
  CSettings::SetRecoverFlag(0);
}

bool CFlightComputer::GetLastTracePoint(STracePoint& point) {
  TracePoint p;
  if (!GetFlightTrace().GetLastPoint(p)) return false;
  point.latitude = trace::DecodeFloat(p.latitude);
  point.longitude = trace::DecodeFloat(p.longitude);
  point.altitude = trace::DecodeFloat(p.navigationAltitude);
  return true;
}

bool CFlightComputer::GetTraceAverageVario(double& vario) {
  // Written even when the result is false, so the caller may then hold the unset value.
  vario = GetFlightTrace().GetAverageVario();
  return vario != kFlightComputerUnset;
}

bool CFlightComputer::GetStallSpeed(double& speed) {
  const CSettings* settings = g_settings;
  if (!settings) return false;
  auto lock = settings->ReadLock();
  // A stall speed of zero or below is still stored in speed, but is reported as not known.
  speed = settings->polar.stall;
  return speed > 0;
}

void CFlightComputer::StoreExternalWind(double direction, double speed, double altitude, double time, int32_t weight) {
  GetWindProfile().StoreMeasurement(wind::kExternal, direction, speed, altitude, time, weight);
}

double CFlightComputer::MeanThermalClimb() { return GetThermalList().GetAverageClimb(4); }
double CFlightComputer::RecentCruiseSpeed() { return GetFlightTrace().GetGlideAirspeed(GetWindProfile()); }

void ResetFlightState() {
  GetWindProfile().Reset(-1.0);
  GetThermalList().Clear();
  GetFltStat().Reset();
  GetGearWarning().Reset();
  GetFlightTrace().ClearFrom(0, true);
  // The switch follows the start type alone: type 3 turns it on and any other turns it off, so a
  // setting from the last flight is not carried over.
  SetEngineSwitch(ReadFlightSettings().startType == 3);
  GetFlightServices().OnNewFlight();
}

// Each part loads independently, so one failure does not stop the others.
SRecoveredState LoadFlightRecovery() {
  SRecoveredState state;
  state.wind = GetWindProfile().LoadState();
  if (!state.wind) GetWindProfile().Reset(-1.0);
  state.trace = GetFlightTrace().LoadState();
  state.thermals = GetThermalList().LoadState();
  state.statistics = GetFltStat().LoadState();
  state.gear = GetGearWarning().Load();
  return state;
}

// An object added to LoadFlightRecovery needs its line here too, or its old file stays to be
// loaded at a later recovery.
void DeleteFlightRecovery() {
  GetWindProfile().DeleteState();
  GetFlightTrace().DeleteStateFile();
  GetThermalList().DeleteStateFile();
  GetFltStat().DeleteStateFile();
  GetGearWarning().DeleteStateFile();
}
