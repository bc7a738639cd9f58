/*
 * Passes the instruments' volume and elevation requests to the platform and the flight statistics,
 * and hands back the flight's start time.
 */
#include "flight/computer/InstrumentHooks.h"

#include "flight/stats/FltStat.h"
#include "platform/os/system/speaker_volume.h"

double CFlightInstrumentHooks::GetSystemVolume() { return plat::GetSpeakerVolume(); }

void CFlightInstrumentHooks::SetSystemVolume(int32_t percent) { plat::SetSpeakerVolume(percent); }

void CFlightInstrumentHooks::SetTakeoffElevation(double metres) { GetFltStat().SetGroundAltitude(metres); }

bool CFlightInstrumentHooks::GetFlightStartTime(double& days) {
  const double start = GetFltStat().GetStartTime();
  // Before a start is known, days keeps the caller's value.
  if (start == SFltStatValues::kUnset) return false;
  days = start;
  return true;
}
